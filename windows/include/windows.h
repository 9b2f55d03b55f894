// <windows.h> as main.cpp sees it in the mingw-w64 build: the toolchain's own header,
// then the program's MessageBoxA calls routed to ausweg_code_page_box, which shows their
// code page 1252 texts right whatever the system's code page. Only main.cpp is compiled
// with this folder on its include path.
#ifndef AUSWEG_WINDOWS_INCLUDE_WINDOWS_H
#define AUSWEG_WINDOWS_INCLUDE_WINDOWS_H

// (#include_next is an extension of GCC and Clang, which -Wpedantic would name.)
#pragma GCC system_header
#include_next <windows.h>

#include "../code_page_box.h"

#define MessageBoxA ausweg_code_page_box

#endif
