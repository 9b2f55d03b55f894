// The desktop back end as the program sees it: loads the GTK module when there is a
// display, and hands it the boxes.

#include "backend.h"
#include "desktop_module.h"
#include "environment.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

namespace ausweg {
namespace {

using OpenFunction = decltype(&ausweg_desktop_open);
using ShowFunction = decltype(&ausweg_desktop_show);

ShowFunction show_function = nullptr;

bool has_display()
{
    return environment("DISPLAY") != nullptr || environment("WAYLAND_DISPLAY") != nullptr;
}

// The folder of this program's executable, with its trailing slash; empty if unknown.
std::string program_folder()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    const std::string exe(path, static_cast<size_t>(length));
    return exe.substr(0, exe.rfind('/') + 1);
}

// The module beside the program (a build tree) or where the install put it.
void *load_module()
{
    const std::string folder = program_folder();
    if (folder.empty())
        return nullptr;
    for (const char *relative : {"ausweg-desktop.so", AUSWEG_MODULE_FROM_PROGRAM}) {
        if (void *module = dlopen((folder + relative).c_str(), RTLD_NOW | RTLD_LOCAL))
            return module;
    }
    return nullptr;
}

bool open_desktop()
{
    if (!has_display())
        return false;
    void *module = load_module();
    if (module == nullptr)
        return false;
    const auto open = reinterpret_cast<OpenFunction>(dlsym(module, "ausweg_desktop_open"));
    show_function = reinterpret_cast<ShowFunction>(dlsym(module, "ausweg_desktop_show"));
    if (open == nullptr || show_function == nullptr || open() == 0) {
        // GTK stays loaded: a module that has set up GLib cannot be unloaded safely.
        show_function = nullptr;
        return false;
    }
    return true;
}

int show_desktop(const Box &box)
{
    return show_function(box.text.c_str(), box.caption.c_str(), static_cast<int>(box.buttons),
                         static_cast<int>(box.icon));
}

} // namespace

const Backend desktop_backend{open_desktop, show_desktop};

} // namespace ausweg
