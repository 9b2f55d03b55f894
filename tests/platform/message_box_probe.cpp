// Shows one box through the platform's MessageBoxA, with the command line as its
// caption, or with a null caption when there is none; its result is the exit status.
// With the command line "--unsupported" it asks for buttons the platform has not
// (OK and Cancel, 0x1), which MessageBoxA must refuse with 0.

#include <windows.h>

#include <cstring>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR lpCmdLine, int)
{
    if (std::strcmp(lpCmdLine, "--unsupported") == 0)
        return MessageBoxA(nullptr, "Hallo", "Titel", 0x1U | MB_ICONINFORMATION);
    return MessageBoxA(nullptr, "Hallo", *lpCmdLine != '\0' ? lpCmdLine : nullptr, MB_OK | MB_ICONINFORMATION);
}
