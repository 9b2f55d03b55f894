// Shows one box through the program's message box (windows/code_page_box.cpp), its text
// as many bytes of code page 1252 as the command line's first number says, cycling
// through every assigned byte from the space on, and its caption as many as the second
// says (made the same way), or "Lange Zeile für Größe" without one; and checks that
// the box holds that whole text and that whole caption in UTF-16. Exit status: 0 when it
// held both whole and was answered OK, 1 when it ended otherwise, 2 when it held another
// text or caption, 3 when no box came up, 4 for a command line that is not one or two
// lengths. The box's code is compiled here with a guard on its stack (CMakeLists.txt),
// so that writing even one unit past its buffer on the stack ends the program, with a
// status other than 0.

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

// A text the box must hold, and its length in UTF-16 units.
struct Expected {
    const WCHAR *units = nullptr;
    size_t length = 0;
};

Expected expected_text, expected_caption;
bool box_seen = false;
bool held_whole = false;

// True when the window text of `window` is `expected`.
bool holds(HWND window, const Expected &expected)
{
    const int room = GetWindowTextLengthW(window) + 1;
    auto *shown = static_cast<WCHAR *>(HeapAlloc(GetProcessHeap(), 0, static_cast<size_t>(room) * sizeof(WCHAR)));
    if (shown == nullptr)
        return false;
    bool same = static_cast<size_t>(GetWindowTextW(window, shown, room)) == expected.length;
    for (size_t i = 0; same && i < expected.length; ++i)
        same = shown[i] == expected.units[i];
    HeapFree(GetProcessHeap(), 0, shown);
    return same;
}

// On the box's activation: reads its text (the static control 0xFFFF, as on Windows
// and Wine) and its title, notes whether they are the whole text and caption, and
// presses OK.
LRESULT CALLBACK on_box(int code, WPARAM window, LPARAM lparam)
{
    if (code == HCBT_ACTIVATE && !box_seen) {
        box_seen = true;
        const HWND box = reinterpret_cast<HWND>(window);
        held_whole = holds(GetDlgItem(box, 0xFFFF), expected_text) && holds(box, expected_caption);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
    return CallNextHookEx(nullptr, code, window, lparam);
}

// `length` bytes of code page 1252 cycling through every assigned byte from the space
// on, zero-terminated, and what the box must show of them; false when there is no
// memory for them.
bool cycled(size_t length, char *&bytes, Expected &shown)
{
    bytes = static_cast<char *>(HeapAlloc(GetProcessHeap(), 0, length + 1));
    auto *wide = static_cast<WCHAR *>(HeapAlloc(GetProcessHeap(), 0, (length + 1) * sizeof(WCHAR)));
    if (bytes == nullptr || wide == nullptr)
        return false;
    unsigned byte = ' ';
    for (size_t i = 0; i < length; byte = byte == 0xFF ? ' ' : byte + 1) {
        if (code_point(static_cast<unsigned char>(byte)) == 0)
            continue;
        bytes[i] = static_cast<char>(byte);
        wide[i++] = code_point(static_cast<unsigned char>(byte));
    }
    bytes[length] = '\0';
    shown = {wide, length};
    return true;
}

// The number that starts at `digits`, up to a space or the end, which `digits` is left
// at; false for none or one of more than a hundred million.
bool length_at(const char *&digits, size_t &length)
{
    const char *const first = digits;
    length = 0;
    for (; *digits != '\0' && *digits != ' '; ++digits) {
        if (*digits < '0' || *digits > '9' || length > 100000000)
            return false;
        length = length * 10 + static_cast<size_t>(*digits - '0');
    }
    return digits != first;
}

} // namespace

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR command_line, int /*show*/)
{
    const char *digits = command_line;
    size_t length = 0;
    char *text = nullptr;
    if (!length_at(digits, length) || !cycled(length, text, expected_text))
        return 4;
    static const WCHAR usual_caption[] = L"Lange Zeile f\u00FCr Gr\u00F6\u00DFe";
    const char *caption = "Lange Zeile f\374r Gr\366\337e";
    expected_caption = {usual_caption, sizeof usual_caption / sizeof usual_caption[0] - 1};
    if (*digits == ' ') {
        char *cycled_caption = nullptr;
        if (!length_at(++digits, length) || *digits != '\0' || !cycled(length, cycled_caption, expected_caption))
            return 4;
        caption = cycled_caption;
    }
    const HHOOK hook = SetWindowsHookExW(WH_CBT, on_box, nullptr, GetCurrentThreadId());
    const int result = ausweg_code_page_box(nullptr, text, caption, MB_OK);
    UnhookWindowsHookEx(hook);
    if (!box_seen)
        return 3;
    if (!held_whole)
        return 2;
    return result == IDOK ? 0 : 1;
}
