// Process start-up of the Windows program built with mingw-w64, in place of the C
// runtime's: the program uses nothing of the runtime, and leaving it out keeps the
// .exe small and free of any DLL but the system's own.

#include <windows.h>

namespace {

// The command line after the program's name, as the runtime hands it to WinMain: the
// name, quoted or not, and the blanks after it are skipped.
LPSTR command_tail(LPSTR line)
{
    bool quoted = false;
    while (*line != '\0' && (quoted || (*line != ' ' && *line != '\t'))) {
        if (*line == '"')
            quoted = !quoted;
        ++line;
    }
    while (*line == ' ' || *line == '\t')
        ++line;
    return line;
}

} // namespace

// The entry point: calls WinMain as the runtime would, then ends the process with its
// result as the exit status.
extern "C" [[noreturn]] void ausweg_start()
{
    STARTUPINFOA startup;
    GetStartupInfoA(&startup);
    const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : SW_SHOWDEFAULT;
    const int result = WinMain(GetModuleHandleA(nullptr), nullptr, command_tail(GetCommandLineA()), show);
    ExitProcess(static_cast<UINT>(result));
}

// One absolute address in the image, kept by the linker (-u): it gives the .exe a base
// relocation table, without which Windows loads it at its preferred base every time
// and address space layout randomisation never takes effect.
extern "C" void (*const ausweg_start_address)() = ausweg_start;
