// The small part of the Windows interface that ausweg uses, for systems other than
// Windows. On Windows the toolchain's own <windows.h> is used instead.
#ifndef AUSWEG_WINDOWS_H
#define AUSWEG_WINDOWS_H

#include <stddef.h>

#define WINAPI

typedef struct ausweg_window *HWND;
typedef struct ausweg_instance *HINSTANCE;
typedef char *LPSTR;
typedef const char *LPCSTR;
typedef unsigned int UINT;

// Button sets.
#define MB_OK 0x00000000U
#define MB_YESNO 0x00000004U

// Icons.
#define MB_ICONERROR 0x00000010U
#define MB_ICONQUESTION 0x00000020U
#define MB_ICONWARNING 0x00000030U
#define MB_ICONINFORMATION 0x00000040U

// Results: the button that ended a box.
#define IDOK 1
#define IDYES 6
#define IDNO 7

#ifdef __cplusplus
extern "C" {
#endif

// Shows a modal message box and returns the pressed button, or 0 when no box could be shown.
int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);

// The program's entry point, called by the start-up code; its result is the exit status.
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

#ifdef __cplusplus
}
#endif

#endif
