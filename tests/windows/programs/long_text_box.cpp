// Shows one box through the program's message box (windows/code_page_box.cpp), its text
// as many bytes of code page 1252 as the command line says, cycling through every
// assigned byte from the space on, and checks that the box holds that whole text in
// UTF-16. Exit status: the box's result (IDOK, 1) when it held the whole text, 2 when
// it held another, 3 when no box came up, 4 for a command line that is no length.

#include "code_page_box.h"

namespace {

// The UTF-16 of the bytes 0x80 to 0x9F of code page 1252; 0 where a byte is unassigned.
constexpr WCHAR upper_controls[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The code point of a byte of code page 1252, 0 for an unassigned one.
WCHAR code_point(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? upper_controls[byte - 0x80] : static_cast<WCHAR>(byte);
}

// The text the box must hold, and its length in UTF-16 units.
const WCHAR *expected = nullptr;
size_t expected_units = 0;
bool box_seen = false;
bool whole_text = false;

// True when `shown` (`units` long) is the expected text.
bool is_expected(const WCHAR *shown, size_t units)
{
    if (units != expected_units)
        return false;
    for (size_t i = 0; i < units; ++i)
        if (shown[i] != expected[i])
            return false;
    return true;
}

// On the box's activation: reads its text (the static control 0xFFFF, as on Windows
// and Wine), notes whether it is the whole text, and presses OK.
LRESULT CALLBACK on_box(int code, WPARAM window, LPARAM lparam)
{
    if (code == HCBT_ACTIVATE && !box_seen) {
        box_seen = true;
        const HWND box = reinterpret_cast<HWND>(window);
        const HWND label = GetDlgItem(box, 0xFFFF);
        const int room = GetWindowTextLengthW(label) + 1;
        auto *shown = static_cast<WCHAR *>(HeapAlloc(GetProcessHeap(), 0, static_cast<size_t>(room) * sizeof(WCHAR)));
        if (shown != nullptr) {
            whole_text = is_expected(shown, static_cast<size_t>(GetWindowTextW(label, shown, room)));
            HeapFree(GetProcessHeap(), 0, shown);
        }
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
    return CallNextHookEx(nullptr, code, window, lparam);
}

} // namespace

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR command_line, int /*show*/)
{
    size_t length = 0;
    for (const char *digit = command_line; *digit != '\0'; ++digit) {
        if (*digit < '0' || *digit > '9' || length > 100000000)
            return 4;
        length = length * 10 + static_cast<size_t>(*digit - '0');
    }
    auto *text = static_cast<char *>(HeapAlloc(GetProcessHeap(), 0, length + 1));
    auto *wide = static_cast<WCHAR *>(HeapAlloc(GetProcessHeap(), 0, (length + 1) * sizeof(WCHAR)));
    if (text == nullptr || wide == nullptr)
        return 4;
    unsigned byte = ' ';
    for (size_t i = 0; i < length; byte = byte == 0xFF ? ' ' : byte + 1) {
        if (code_point(static_cast<unsigned char>(byte)) == 0)
            continue;
        text[i] = static_cast<char>(byte);
        wide[i++] = code_point(static_cast<unsigned char>(byte));
    }
    text[length] = '\0';
    expected = wide;
    expected_units = length;
    const HHOOK hook = SetWindowsHookExW(WH_CBT, on_box, nullptr, GetCurrentThreadId());
    const int result = ausweg_code_page_box(nullptr, text, "Lange Zeile f\374r Gr\366\337e", MB_OK);
    UnhookWindowsHookEx(hook);
    if (!box_seen)
        return 3;
    return whole_text ? result : 2;
}
