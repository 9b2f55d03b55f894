// Process start-up: what the Windows loader and C runtime do before WinMain.

#include <windows.h>

#include <fcntl.h>
#include <unistd.h>

#include <clocale>
#include <string>

namespace {

// Show-window value of a program started normally (SW_SHOWDEFAULT).
constexpr int show_default = 10;

// The module instance handed to WinMain: any non-null value that names this program.
char module_tag;

// The command line after the program name: the arguments joined by single spaces.
std::string command_tail(int argc, char **argv)
{
    std::string tail;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            tail += ' ';
        tail += argv[i];
    }
    return tail;
}

// Opens /dev/null on any of standard input, output and error that the process was
// started without, so that no descriptor opened later can be taken for one of them.
void fill_standard_descriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && open("/dev/null", O_RDWR) != fd)
            break;
    }
}

} // namespace

int main(int argc, char **argv)
{
    fill_standard_descriptors();
    // A locale that is not installed must not cost the character set.
    if (std::setlocale(LC_ALL, "") == nullptr)
        (void)std::setlocale(LC_CTYPE, "");
    std::string tail = command_tail(argc, argv);
    auto *instance = reinterpret_cast<HINSTANCE>(&module_tag);
    return WinMain(instance, nullptr, tail.data(), show_default);
}
