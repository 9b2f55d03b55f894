// The Windows program's message box: the program's texts are code page 1252, which
// MessageBoxA reads right only where that is the system's ANSI code page; elsewhere
// they are converted to UTF-16 and shown with MessageBoxW.

#include "code_page_box.h"

namespace {

constexpr UINT western = 1252;

// Room on the stack for a text and its caption in UTF-16, which the program's own
// texts fit in: a frame under one page needs no stack probe, and with no C runtime
// there is none to call.
constexpr int stack_units = 1024;

// The UTF-16 units of a code page 1252 string, its terminating zero included (one for
// each byte, since every byte of 1252 has a code point); 0 for a null string or on
// failure.
int units_of(LPCSTR text)
{
    return text != nullptr ? MultiByteToWideChar(western, 0, text, -1, nullptr, 0) : 0;
}

// Converts a code page 1252 string into `out`, which has room for exactly its `units`;
// true when all of it is converted (a null string has nothing to convert).
bool convert(LPCSTR text, WCHAR *out, int units)
{
    return text == nullptr || MultiByteToWideChar(western, 0, text, -1, out, units) == units;
}

} // namespace

// MessageBoxA with the bytes as they are on code page 1252, else MessageBoxW with their
// UTF-16 (on the stack, or from the heap for a long text); MessageBoxA with the bytes
// only if that memory or the conversion fails, so that a box is never lost.
int WINAPI ausweg_code_page_box(HWND owner, LPCSTR text, LPCSTR caption, UINT style)
{
    if (GetACP() == western)
        return MessageBoxA(owner, text, caption, style);
    const int text_units = units_of(text);
    const int caption_units = units_of(caption);
    if ((text != nullptr && text_units == 0) || (caption != nullptr && caption_units == 0))
        return MessageBoxA(owner, text, caption, style);
    // Summed in 64 bits: two strings of a billion bytes each do not overflow.
    const SIZE_T units = static_cast<SIZE_T>(text_units) + static_cast<SIZE_T>(caption_units);
    WCHAR on_stack[stack_units];
    WCHAR *wide = on_stack;
    if (units > stack_units)
        wide = static_cast<WCHAR *>(HeapAlloc(GetProcessHeap(), 0, units * sizeof(WCHAR)));
    if (wide == nullptr)
        return MessageBoxA(owner, text, caption, style);
    WCHAR *const wide_text = text != nullptr ? wide : nullptr;
    WCHAR *const wide_caption = caption != nullptr ? wide + text_units : nullptr;
    const bool converted = convert(text, wide_text, text_units) && convert(caption, wide_caption, caption_units);
    const int result =
        converted ? MessageBoxW(owner, wide_text, wide_caption, style) : MessageBoxA(owner, text, caption, style);
    if (wide != on_stack)
        HeapFree(GetProcessHeap(), 0, wide);
    return result;
}
