// The desktop back end as the program sees it: loads the GTK module when there is a
// display, and hands it the boxes.

#include "backend.h"
#include "complain.h"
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

// Why the displays the environment names could not be opened; empty until then.
std::string open_failure;

bool has_display()
{
    return environment("DISPLAY") != nullptr || environment("WAYLAND_DISPLAY") != nullptr;
}

// The displays the environment names, as GTK tries them: the Wayland one first.
std::string display_names()
{
    std::string names;
    for (const char *variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        if (const char *name = environment(variable))
            names.append(names.empty() ? "" : " or ").append(name);
    }
    return names;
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

// Says once on stderr why the module at `path` could not be used, from dlerror()'s
// message, which may or may not start with the path itself.
void report_unusable(const std::string &path)
{
    const char *error = dlerror();
    std::string reason = error != nullptr ? error : "unknown error";
    if (reason.compare(0, path.size() + 2, path + ": ") == 0)
        reason.erase(0, path.size() + 2);
    complain("cannot load the desktop module: " + path, reason);
}

// The module beside the program (a build tree) or where the install put it, and its
// path in `path`; null when none loads, `path` then the one tried last.
void *load_module(std::string &path)
{
    const std::string folder = program_folder();
    if (folder.empty())
        return nullptr;
    for (const char *relative : {"ausweg-desktop.so", AUSWEG_MODULE_FROM_PROGRAM}) {
        path = folder + relative;
        if (void *module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
            return module;
    }
    return nullptr;
}

// Loads the module and opens the displays the environment names. Only displays that
// could not be opened are a reason worth giving: with none named there was nothing to
// try, and a module that cannot be loaded has been named on stderr already.
Opening open_desktop()
{
    if (!has_display())
        return {false, nullptr};
    std::string path;
    void *module = load_module(path);
    OpenFunction open = nullptr;
    if (module != nullptr) {
        open = reinterpret_cast<OpenFunction>(dlsym(module, "ausweg_desktop_open"));
        show_function = reinterpret_cast<ShowFunction>(dlsym(module, "ausweg_desktop_show"));
    }
    if (open == nullptr || show_function == nullptr) {
        if (!path.empty())
            report_unusable(path);
        show_function = nullptr;
        return {false, nullptr};
    }
    if (open() == 0) {
        // GTK stays loaded: a module that has set up GLib cannot be unloaded safely.
        show_function = nullptr;
        open_failure = "cannot open display " + display_names();
        return {false, open_failure.c_str()};
    }
    return {true, nullptr};
}

int show_desktop(const Box &box)
{
    return show_function(box.text.c_str(), box.caption.c_str(), static_cast<int>(box.buttons),
                         static_cast<int>(box.icon));
}

} // namespace

const Backend desktop_backend{open_desktop, show_desktop};

} // namespace ausweg
