/*
 * Starts a private Xvfb server and works its windows by running xdotool, xprop, xwininfo and
 * import as child processes, each given the server's DISPLAY through env(). The constructor sets
 * the process id and display name that everything else relies on, so running() has to be true
 * before the other calls mean anything. Window ids stay the strings xdotool printed: a search
 * lists them, an exact title filter narrows them, and wait_window polls that result.
 */
#include "x_display.h"

#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

// Both early returns leave pid_ at -1 and name_ empty, so running() is false.
XDisplay::XDisplay(const std::string &audit_log)
{
    if (!have_program("Xvfb"))
        return;
    int fds[2];
    if (pipe(fds) != 0)
        return;
    // -noreset: by default the server resets whenever its last client leaves, and
    // drops whoever connects meanwhile; each xdotool call is such a client. An audited
    // one resets as by default, and writes its connections to the log on stderr.
    Child server{{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                 {"PATH=/usr/bin:/bin"}};
    if (audit_log.empty())
        server.argv.emplace_back("-noreset");
    else
        server.argv.insert(server.argv.end(), {"-audit", "4"});
    // The server keeps only the write end of the pipe. The log's own descriptor closes on exec,
    // but the copy dup2 makes on stderr does not inherit that flag and stays open.
    server.prepare = [&] {
        close(fds[0]);
        if (!audit_log.empty())
            dup2(open(audit_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600), STDERR_FILENO);
    };
    pid_ = start_child(server);
    // With this copy still open, a server that died early would never give end of file, and the
    // loop below would sit out its whole time limit.
    close(fds[1]);
    // Xvfb writes the number of the display it took once it accepts clients.
    std::string number;
    pollfd entry{fds[0], POLLIN, 0};
    char ch = 0;
    // The ten seconds apply to each byte anew. Reading "99" and a newline makes the name ":99";
    // end of file or a time-out before any digit leaves it empty.
    while (poll(&entry, 1, 10000) > 0 && read(fds[0], &ch, 1) == 1 && ch != '\n')
        number += ch;
    close(fds[0]);
    if (!number.empty())
        name_ = ":" + number;
}

XDisplay::~XDisplay()
{
    kill_server();
}

void XDisplay::kill_server()
{
    end_child(pid_);
    // The destructor calls this again after an explicit kill, and must not pass on a process id
    // that may by then belong to another process.
    pid_ = -1;
}

std::string XDisplay::xdotool(std::vector<std::string> args) const
{
    args.insert(args.begin(), "xdotool");
    return run_program(args, {env()});
}

std::vector<std::string> XDisplay::titled(const std::vector<std::string> &ids, const std::string &title) const
{
    // Titles are compared as the window manager reads them (UTF-8), not as xdotool's
    // pattern matching sees the legacy WM_NAME, which may lack the umlauts.
    std::vector<std::string> matching;
    for (const std::string &id : ids) {
        std::string name = xdotool({"getwindowname", id});
        if (!name.empty() && name.back() == '\n')
            name.pop_back();
        if (name == title)
            matching.push_back(id);
    }
    return matching;
}

std::vector<std::string> XDisplay::windows(const std::string &title) const
{
    return titled(all_windows(), title);
}

std::vector<std::string> XDisplay::all_windows() const
{
    // The pattern is a regular expression that needs at least one character in the name. Depth 1
    // stops at the root's direct children, which framed_windows goes beyond.
    return search(".", {"--maxdepth", "1"});
}

std::vector<std::string> XDisplay::search(const std::string &pattern, std::vector<std::string> options) const
{
    options.insert(options.begin(), "search");
    // The pattern comes last, after the options: "search --maxdepth 1 --onlyvisible --name .".
    options.insert(options.end(), {"--onlyvisible", "--name", pattern});
    std::istringstream lines(xdotool(options));
    std::vector<std::string> ids;
    for (std::string id; std::getline(lines, id);) {
        if (!id.empty())
            ids.push_back(id);
    }
    return ids;
}

std::string XDisplay::wait_window(const std::string &title, const std::vector<std::string> &known,
                                  std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The deadline is checked only between passes, so slow xdotool calls can overrun it, and a
    // zero timeout returns empty without looking.
    while (std::chrono::steady_clock::now() < deadline) {
        for (const std::string &id : windows(title)) {
            bool seen = false;
            for (const std::string &old : known)
                seen = seen || old == id;
            if (!seen)
                return id;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
}

void XDisplay::focus(const std::string &window) const
{
    // Waiting for the focus to arrive keeps press() from sending its keys to the window focused
    // before.
    xdotool({"windowfocus", "--sync", window});
}

void XDisplay::press(const std::string &window, const std::vector<std::string> &keys) const
{
    focus(window);
    std::vector<std::string> args = {"key", "--delay", "20"};
    args.insert(args.end(), keys.begin(), keys.end());
    xdotool(args);
}

void XDisplay::type(const std::vector<std::string> &keys) const
{
    std::vector<std::string> args = {"key", "--delay", "20"};
    args.insert(args.end(), keys.begin(), keys.end());
    xdotool(args);
}

std::string XDisplay::focused() const
{
    std::string id = xdotool({"getwindowfocus"});
    // Trimmed so that the id compares equal to those from a search.
    if (!id.empty() && id.back() == '\n')
        id.pop_back();
    return id;
}

std::vector<std::string> XDisplay::framed_windows(const std::string &title) const
{
    return titled(search("."), title);
}

std::string XDisplay::property(const std::string &window, const std::string &name) const
{
    return run_program({"xprop", "-id", window, name}, {env()});
}

std::vector<int> XDisplay::geometry(const std::string &window) const
{
    // xwininfo's "Absolute upper-left X:  …" lines: where the window is on the screen,
    // whoever's frame it sits in.
    std::istringstream lines(run_program({"xwininfo", "-id", window}, {env()}));
    // A line xwininfo does not print leaves its value at 0.
    std::vector<int> found(4, 0);
    const char *const keys[] = {"Absolute upper-left X:", "Absolute upper-left Y:", "Width:", "Height:"};
    for (std::string line; std::getline(lines, line);) {
        for (size_t i = 0; i < 4; ++i) {
            // The match is case-sensitive, so "Border width:" is not taken for "Width:".
            const size_t at = line.find(keys[i]);
            if (at != std::string::npos)
                found[i] = static_cast<int>(std::strtol(line.c_str() + at + std::strlen(keys[i]), nullptr, 10));
        }
    }
    return found;
}

bool XDisplay::screenshot(const std::string &path) const
{
    if (!have_program("import"))
        return false;
    int status = -1;
    run_program({"import", "-window", "root", path}, {env()}, &status);
    return status == 0;
}
