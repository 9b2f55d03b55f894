// A virtual X display for the tests, and xdotool to use it as a person would.
#ifndef AUSWEG_TESTS_X_DISPLAY_H
#define AUSWEG_TESTS_X_DISPLAY_H

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

// An Xvfb server on a free display, started by the constructor and stopped by the
// destructor. Given `audit_log`, it is one that resets whenever its last client leaves,
// as Xvfb does by default, and writes each connection and disconnection to that file.
class XDisplay {
  public:
    explicit XDisplay(const std::string &audit_log = {});
    ~XDisplay();
    XDisplay(const XDisplay &) = delete;
    XDisplay &operator=(const XDisplay &) = delete;

    bool running() const { return pid_ > 0 && !name_.empty(); }
    // ":N"
    const std::string &name() const { return name_; }
    // DISPLAY=:N
    std::string env() const { return "DISPLAY=" + name_; }
    void kill_server();

    // The visible windows whose title is exactly `title`.
    std::vector<std::string> windows(const std::string &title) const;
    // Every visible top-level window.
    std::vector<std::string> all_windows() const;
    // Waits for a visible window titled `title` that is not in `known`; empty on time-out.
    std::string wait_window(const std::string &title, const std::vector<std::string> &known,
                            std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // Gives `window` the input focus, as a window manager would.
    void focus(const std::string &window) const;
    // Focuses `window`, then types the keys (xdotool key names) through XTEST.
    void press(const std::string &window, const std::vector<std::string> &keys) const;
    // Types the keys into whatever window has the focus, as a person at the keyboard.
    void type(const std::vector<std::string> &keys) const;
    // The window that has the keyboard focus.
    std::string focused() const;
    // The visible windows at any depth (a window manager's frames hold the clients)
    // whose title is exactly `title`.
    std::vector<std::string> framed_windows(const std::string &title) const;
    // What xprop says of a property of `window`.
    std::string property(const std::string &window, const std::string &name) const;
    // Where `window` is on the screen and how large: {x, y, width, height}.
    std::vector<int> geometry(const std::string &window) const;
    // Saves the whole screen as a PNG file; false when no tool for it is there.
    bool screenshot(const std::string &path) const;

  private:
    std::string xdotool(std::vector<std::string> args) const;
    // Those of the windows `ids` whose title is exactly `title`.
    std::vector<std::string> titled(const std::vector<std::string> &ids, const std::string &title) const;
    std::vector<std::string> search(const std::string &pattern, std::vector<std::string> options = {}) const;

    pid_t pid_ = -1;
    std::string name_;
};

#endif
