// Shows one box through the platform's MessageBoxA, with the command line as its
// caption, or with a null caption when there is none; its result is the exit status.

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR lpCmdLine, int)
{
    return MessageBoxA(nullptr, "Hallo", *lpCmdLine != '\0' ? lpCmdLine : nullptr, MB_OK | MB_ICONINFORMATION);
}
