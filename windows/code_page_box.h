// The Windows program's message box for code page 1252 texts, which main.cpp calls in
// place of MessageBoxA.
#ifndef AUSWEG_WINDOWS_CODE_PAGE_BOX_H
#define AUSWEG_WINDOWS_CODE_PAGE_BOX_H

#include <windows.h>

// Shows a box as MessageBoxA does, its text and caption read as code page 1252 on every
// ANSI code page; returns the pressed button, 0 when no box could be shown.
int WINAPI ausweg_code_page_box(HWND owner, LPCSTR text, LPCSTR caption, UINT style);

#endif
