// A headless Wayland compositor (sway) for the tests, with wtype to type on it,
// swaymsg to see and close its windows and grim to take pictures.
#ifndef AUSWEG_TESTS_WAYLAND_DISPLAY_H
#define AUSWEG_TESTS_WAYLAND_DISPLAY_H

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

// True when sway, swaymsg, wtype and grim are there.
bool have_wayland_tools();

// A sway compositor on an output of its own, started by the constructor and stopped
// by the destructor. As root it runs as nobody, since sway refuses to run as root.
// Its seat has a keyboard throughout, as on every desktop, unless `keyboard` is false:
// then only while press() types, each time a new one.
class WaylandDisplay {
  public:
    explicit WaylandDisplay(bool keyboard = true);
    ~WaylandDisplay();
    WaylandDisplay(const WaylandDisplay &) = delete;
    WaylandDisplay &operator=(const WaylandDisplay &) = delete;

    bool running() const { return pid_ > 0 && !runtime_dir_.empty(); }
    // What a client needs to find the compositor.
    std::vector<std::string> env() const;
    // Ends the compositor at once with `signal`.
    void kill_compositor(int signal);

    // A window, as the compositor lists it.
    struct Window {
        std::string id; // the container's, new for every window
        std::string title;
        bool focused;
    };
    std::vector<Window> windows() const;
    // Waits for a window titled `title` whose id is not in `known`; empty on time-out.
    std::string wait_window(const std::string &title, const std::vector<std::string> &known,
                            std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // Types the keys (XKB key names) on a virtual keyboard, into the focused window,
    // `delay` ms apart.
    void press(const std::vector<std::string> &keys, int delay = 0) const;
    // Asks the window to close, as the compositor's own close does.
    void close(const std::string &id) const;
    // A change of a window, as the compositor reports it to its clients.
    struct WindowEvent {
        std::string change; // "new", "focus", "title", "close"…
        std::string id;
        std::string title;
    };
    // Starts listening to every change of the windows, in order: a window's first
    // events may be missed while the listener connects.
    void watch_windows();
    // The changes seen since watch_windows().
    std::vector<WindowEvent> window_events() const;
    // Saves the whole output as a PNG file.
    bool screenshot(const std::string &path) const;

  private:
    std::vector<std::string> tool_env() const;
    // Keeps a keyboard attached, as on every desktop: without one, no window has the
    // keyboard focus between two typings.
    void attach_keyboard();

    pid_t pid_ = -1;
    pid_t keyboard_ = -1;
    pid_t watcher_ = -1;
    std::string runtime_dir_;
};

#endif
