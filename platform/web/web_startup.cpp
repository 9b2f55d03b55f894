// Process start-up in a web page: calls WinMain, then tells the page the program has
// ended and with which status, as the Windows loader would end the process.

#include <windows.h>

#include <emscripten.h>

namespace {

// Show-window value of a program started normally (SW_SHOWDEFAULT).
constexpr int show_default = 10;

// The module instance handed to WinMain: any non-null value that names this program.
char module_tag;

EM_JS(void, report_exit, (int status), { Module.ended(status); });

} // namespace

int main()
{
    char tail[] = "";
    const int status = WinMain(reinterpret_cast<HINSTANCE>(&module_tag), nullptr, tail, show_default);
    // An asynchronous main never calls Module.onExit: the page hears it from here.
    report_exit(status);
    return status;
}
