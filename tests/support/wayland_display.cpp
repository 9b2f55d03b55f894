#include "wayland_display.h"

#include "dialogs.h"
#include "process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Who runs the compositor when the tests run as root: sway will not.
constexpr uid_t nobody = 65534;

// Lists the windows of a `swaymsg -t get_tree` as "id<TAB>focused<TAB>title" lines.
const char *const list_windows = R"py(
import json, sys
def walk(node):
    if node.get("pid"):
        print("%s\t%d\t%s" % (node["id"], 1 if node.get("focused") else 0, node.get("name") or ""))
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))
)py";

// Lists the events of a `swaymsg -t subscribe -m '["window"]'` as
// "change<TAB>id<TAB>title" lines; a last line still being written is left out.
const char *const list_window_events = R"py(
import json, sys
for line in sys.stdin:
    try:
        event = json.loads(line)
    except ValueError:
        continue
    window = event["container"]
    print("%s\t%s\t%s" % (event["change"], window["id"], window.get("name") or ""))
)py";

// What a Python script prints of a file, read on its standard input.
std::string listed_by(const char *script, const std::string &path)
{
    return run_program({"sh", "-c", std::string("/usr/bin/python3 -c '") + script + "' < " + path}, {});
}

} // namespace

bool have_wayland_tools()
{
    for (const char *tool : {"sway", "swaymsg", "wtype", "grim", "setpriv"}) {
        if (!have_program(tool))
            return false;
    }
    return true;
}

WaylandDisplay::WaylandDisplay(bool keyboard)
{
    if (!have_wayland_tools())
        return;
    char dir[] = "/tmp/ausweg-wayland-XXXXXX";
    if (mkdtemp(dir) == nullptr)
        return;
    runtime_dir_ = dir;
    const bool as_root = geteuid() == 0;
    const std::string config = runtime_dir_ + "/config";
    std::ofstream(config) << "xwayland disable\noutput HEADLESS-1 mode 1024x768\n";
    if (as_root && (chown(runtime_dir_.c_str(), nobody, nobody) != 0 || chown(config.c_str(), nobody, nobody) != 0))
        return;

    Child sway{
        {"/usr/bin/sway", "-c", config},
        {"PATH=/usr/bin:/bin", "XDG_RUNTIME_DIR=" + runtime_dir_, "WLR_BACKENDS=headless", "WLR_RENDERER=pixman"}};
    if (as_root)
        sway.argv.insert(sway.argv.begin(), {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    pid_ = start_child(sway);
    // Up once its socket is there, in some 20 ms.
    struct stat info {};
    for (int i = 0; i < 250 && stat((runtime_dir_ + "/wayland-1").c_str(), &info) != 0; ++i)
        std::this_thread::sleep_for(20ms);
    if (stat((runtime_dir_ + "/wayland-1").c_str(), &info) != 0) {
        kill_compositor(SIGKILL);
        return;
    }
    if (keyboard)
        attach_keyboard();
}

void WaylandDisplay::attach_keyboard()
{
    // A virtual keyboard that stays until the compositor ends: wtype's, while it waits
    // a day before typing nothing.
    keyboard_ = start_child({{"/usr/bin/wtype", "-s", "86400000"}, env()});
}

WaylandDisplay::~WaylandDisplay()
{
    kill_compositor(SIGTERM);
    if (!runtime_dir_.empty())
        (void)run_program({"rm", "-rf", runtime_dir_}, {});
}

void WaylandDisplay::kill_compositor(int signal)
{
    end_child(watcher_, SIGKILL);
    watcher_ = -1;
    end_child(keyboard_, SIGKILL);
    keyboard_ = -1;
    // A compositor asked to end while it is still starting may not: it gets two
    // seconds, then SIGKILL.
    end_child(pid_, signal);
    pid_ = -1;
}

std::vector<std::string> WaylandDisplay::env() const
{
    return {"XDG_RUNTIME_DIR=" + runtime_dir_, "WAYLAND_DISPLAY=wayland-1"};
}

std::vector<std::string> WaylandDisplay::tool_env() const
{
    std::vector<std::string> vars = env();
    // swaymsg finds the compositor by its socket, named for sway's user and pid.
    const std::string sockets = run_program({"sh", "-c", "ls " + runtime_dir_ + "/sway-ipc.*.sock"}, {});
    vars.push_back("SWAYSOCK=" + sockets.substr(0, sockets.find('\n')));
    return vars;
}

std::vector<WaylandDisplay::Window> WaylandDisplay::windows() const
{
    const std::string tree = runtime_dir_ + "/tree.json";
    (void)run_program({"sh", "-c", "swaymsg -t get_tree > " + tree}, tool_env());
    const std::string listed = listed_by(list_windows, tree);
    std::vector<Window> found;
    std::istringstream lines(listed);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> fields = dialogs::fields(line);
        if (fields.size() >= 2)
            found.push_back({fields[0], fields.size() > 2 ? fields[2] : "", fields[1] == "1"});
    }
    return found;
}

std::string WaylandDisplay::wait_window(const std::string &title, const std::vector<std::string> &known,
                                        std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        for (const Window &window : windows()) {
            if (window.title == title && std::find(known.begin(), known.end(), window.id) == known.end())
                return window.id;
        }
        std::this_thread::sleep_for(20ms);
    }
    return {};
}

void WaylandDisplay::press(const std::vector<std::string> &keys, int delay) const
{
    // Time for GTK to take each new virtual keyboard, and an unused key last: GTK 3
    // skips the highest keycode of a keymap in its key bindings.
    std::vector<std::string> args = {"wtype", "-s", "100"};
    if (delay > 0)
        args.insert(args.begin() + 1, {"-d", std::to_string(delay)});
    for (const std::string &key : keys)
        args.insert(args.end(), {"-k", key});
    args.insert(args.end(), {"-p", "F13"});
    (void)run_program(args, env());
}

void WaylandDisplay::close(const std::string &id) const
{
    (void)run_program({"swaymsg", "[con_id=" + id + "]", "kill"}, tool_env());
}

void WaylandDisplay::watch_windows()
{
    if (watcher_ > 0)
        return;
    const std::string events = runtime_dir_ + "/window-events.json";
    Child watcher{{"/usr/bin/stdbuf", "-oL", "/usr/bin/swaymsg", "-t", "subscribe", "-m", R"(["window"])"}, tool_env()};
    watcher.prepare = [&] { dup2(open(events.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600), 1); };
    watcher_ = start_child(watcher);
}

std::vector<WaylandDisplay::WindowEvent> WaylandDisplay::window_events() const
{
    const std::string listed = listed_by(list_window_events, runtime_dir_ + "/window-events.json");
    std::vector<WindowEvent> events;
    std::istringstream lines(listed);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> fields = dialogs::fields(line);
        if (fields.size() >= 2)
            events.push_back({fields[0], fields[1], fields.size() > 2 ? fields[2] : ""});
    }
    return events;
}

bool WaylandDisplay::screenshot(const std::string &path) const
{
    int status = -1;
    (void)run_program({"grim", path}, env(), &status);
    return status == 0;
}
