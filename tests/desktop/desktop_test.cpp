// The desktop dialogs: how a GTK dialog's end maps to a result, and the built program
// on a virtual X display, driven with xdotool as a person would.

#include "desktop.h"
#include "desktop_driver.h"
#include "desktop_module.h"
#include "exit_status.h"
#include "process.h"
#include "pty_session.h"
#include "soak.h"
#include "strace_log.h"
#include "wayland_display.h"
#include "x_display.h"

#include <windows.h>

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

using ausweg::Buttons;
using ausweg::Ending;
using namespace desktop_driver;

std::string read_text(const std::string &path)
{
    std::string text = read_file(path);
    std::replace(text.begin(), text.end(), '\0', ' ');
    return text;
}

/*** How a dialog ends ***/

TEST(DesktopEnding, MapsEveryWayADialogEndsToItsResult)
{
    const struct {
        int response;
        std::optional<int> ok_box;    // result of an OK box; nothing while it stays open
        std::optional<int> yesno_box; // result of a Yes/No box
    } rows[] = {
        {GTK_RESPONSE_OK, IDOK, std::nullopt},
        {GTK_RESPONSE_YES, std::nullopt, IDYES},
        {GTK_RESPONSE_NO, std::nullopt, IDNO},
        // Escape and the window manager's close both arrive as a delete event.
        {GTK_RESPONSE_DELETE_EVENT, IDOK, std::nullopt},
        {GTK_RESPONSE_CLOSE, IDOK, std::nullopt},
        {GTK_RESPONSE_NONE, 0, 0},
        {GTK_RESPONSE_CANCEL, 0, 0},
        {42, 0, 0},
    };
    for (const auto &row : rows) {
        const Ending ending = ausweg::ending_of_response(row.response);
        EXPECT_EQ(ausweg::result_for(Buttons::Ok, ending), row.ok_box) << "response " << row.response;
        EXPECT_EQ(ausweg::result_for(Buttons::YesNo, ending), row.yesno_box) << "response " << row.response;
    }
}

TEST(DesktopEnding, PlainLettersAnswerQuestions)
{
    const struct {
        unsigned unicode;
        bool modifier;
        std::optional<Ending> ending;
    } rows[] = {
        {'y', false, Ending::Yes},   {'Y', false, Ending::Yes},   {'j', false, Ending::Yes}, {'n', false, Ending::No},
        {'N', false, Ending::No},    {'y', true, std::nullopt},   {'n', true, std::nullopt}, {'x', false, std::nullopt},
        {'\r', false, std::nullopt}, {0x1B, false, std::nullopt}, {0, false, std::nullopt},
    };
    for (const auto &row : rows)
        EXPECT_EQ(ausweg::ending_of_letter(row.unicode, row.modifier), row.ending) << row.unicode;
}

/*** Which buses the accessibility bridge gets ***/

TEST(DesktopMessages, OnlyTheNamedOnesAreKeptFromStderr)
{
    const struct {
        const char *domain, *message;
        bool kept;
    } rows[] = {
        {"Gtk", "GtkDialog mapped without a transient parent. This is discouraged.", true},
        {"Gtk", "Locale not supported by C library.\n\tUsing the fallback 'C' locale.", true},
        {"Gdk", "gdk_window_get_origin: assertion 'GDK_IS_WINDOW (window)' failed", true},
        // The same words from another domain, and every other message, go on.
        {"Gdk", "Locale not supported by C library.", false},
        {"Gtk", "gdk_window_get_origin: assertion 'GDK_IS_WINDOW (window)' failed", false},
        {"Gdk", "gdk_window_get_frame_extents: assertion 'GDK_IS_WINDOW (window)' failed", false},
        {"Gtk", "gtk_widget_show: assertion 'GTK_IS_WIDGET (widget)' failed", false},
        {"Atk", "atk_object_get_name: assertion 'ATK_IS_OBJECT (accessible)' failed", false},
        {"GLib-GObject", "g_object_ref: assertion 'G_IS_OBJECT (object)' failed", false},
        {"", "", false},
    };
    for (const auto &row : rows)
        EXPECT_EQ(ausweg::kept_from_stderr(row.domain, row.message), row.kept) << row.domain << ": " << row.message;
}

TEST(DesktopBuses, TheBridgeStaysOutOnlyWhereNeitherBusIsThere)
{
    if (!have_program("Xvfb") || !have_program("xprop"))
        GTEST_SKIP() << "needs Xvfb and xprop (Debian: xvfb, x11-utils)";
    XDisplay display;
    ASSERT_TRUE(display.running()) << "Xvfb did not start";
    char runtime[] = "/tmp/ausweg-runtime-XXXXXX"; // a login session's folder without its bus
    ASSERT_NE(mkdtemp(runtime), nullptr);
    const struct {
        bool session_bus; // DBUS_SESSION_BUS_ADDRESS set
        bool named_on_x;  // the accessibility bus named on the X root window
        bool x_display;   // DISPLAY set (else Wayland only, with no root window to ask)
        bool bridge_wanted;
    } rows[] = {
        {false, false, true, false}, {false, true, true, true},  {true, false, true, true},
        {true, true, true, true},    {true, false, false, true}, {false, false, false, false},
    };
    for (const auto &row : rows) {
        (void)unsetenv("NO_AT_BRIDGE");
        (void)unsetenv("AT_SPI_BUS_ADDRESS");
        ASSERT_EQ(setenv("XDG_RUNTIME_DIR", runtime, 1), 0);
        if (row.session_bus)
            ASSERT_EQ(setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1), 0);
        else
            (void)unsetenv("DBUS_SESSION_BUS_ADDRESS");
        if (row.x_display)
            ASSERT_EQ(setenv("DISPLAY", display.name().c_str(), 1), 0);
        else
            (void)unsetenv("DISPLAY");
        const std::vector<std::string> set = {"xprop", "-root", "-f",         "AT_SPI_BUS",
                                              "8s",    "-set",  "AT_SPI_BUS", "unix:path=/nonexistent/at-spi"};
        (void)run_program(row.named_on_x ? set : std::vector<std::string>{"xprop", "-root", "-remove", "AT_SPI_BUS"},
                          {display.env()});
        ausweg::keep_the_bridge_out_without_a_bus();
        EXPECT_EQ(std::getenv("NO_AT_BRIDGE") == nullptr, row.bridge_wanted)
            << "session bus " << row.session_bus << ", named on X " << row.named_on_x << ", X display "
            << row.x_display;
    }
    (void)rmdir(runtime);
}

/*** A box as GTK holds it, in this process ***/

// The desktop module set up in this process on a virtual display of its own.
class DesktopModule : public ::testing::Test {
  protected:
    void SetUp() override
    {
        if (!have_program("Xvfb"))
            GTEST_SKIP() << "needs Xvfb (Debian: xvfb)";
        ASSERT_TRUE(display.running()) << "Xvfb did not start";
        ASSERT_EQ(setenv("DISPLAY", display.name().c_str(), 1), 0);
        (void)unsetenv("WAYLAND_DISPLAY");
        ASSERT_NE(ausweg_desktop_open(), 0) << "GTK could not open " << display.name();
    }

    XDisplay display;
};

// The box being shown, the one with the modal grab, once GTK has mapped it; null
// while there is none.
GtkDialog *mapped_box()
{
    GtkWidget *box = gtk_grab_get_current();
    return box != nullptr && GTK_IS_DIALOG(box) && gtk_widget_get_mapped(box) ? GTK_DIALOG(box) : nullptr;
}

// Shows one box with the module's entry point and calls `look` with it once it is on
// screen; `look` answers it with the response it returns. The box's result.
int show_and_look(Buttons buttons, ausweg::Icon icon, const std::function<int(GtkDialog *)> &look)
{
    struct Watch {
        const std::function<int(GtkDialog *)> *look;
        guint source;
        gint64 frame; // the frame the box was first seen mapped in; -1 before
    } watch{&look, 0, -1};
    watch.source = g_timeout_add(
        20,
        [](gpointer data) -> gboolean {
            auto *w = static_cast<Watch *>(data);
            GtkDialog *box = mapped_box();
            if (box == nullptr)
                return G_SOURCE_CONTINUE;
            // Looked at once a frame of it has been laid out and painted after it was seen.
            const gint64 frame = gdk_frame_clock_get_frame_counter(gtk_widget_get_frame_clock(GTK_WIDGET(box)));
            if (w->frame < 0) {
                w->frame = frame;
                gtk_widget_queue_draw(GTK_WIDGET(box));
            }
            if (frame == w->frame)
                return G_SOURCE_CONTINUE;
            gtk_dialog_response(box, (*w->look)(box));
            w->source = 0;
            return G_SOURCE_REMOVE;
        },
        &watch);
    const int result =
        ausweg_desktop_show("Meinst du wirklich?", "Frage", static_cast<int>(buttons), static_cast<int>(icon));
    if (watch.source != 0)
        g_source_remove(watch.source);
    return result;
}

// Sends one key press to the box as the display would, through GTK's own handling.
void send_key(GtkDialog *box, guint keyval)
{
    GdkWindow *window = gtk_widget_get_window(GTK_WIDGET(box));
    GdkEvent *event = gdk_event_new(GDK_KEY_PRESS);
    event->key.window = GDK_WINDOW(g_object_ref(window));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = keyval;
    // GTK's key bindings look keys up by their key code.
    GdkKeymapKey *codes = nullptr;
    gint count = 0;
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_window_get_display(window)), keyval, &codes,
                                          &count) &&
        count > 0) {
        event->key.hardware_keycode = static_cast<guint16>(codes[0].keycode);
        event->key.group = static_cast<guint8>(codes[0].group);
    }
    g_free(codes);
    GdkSeat *seat = gdk_display_get_default_seat(gdk_window_get_display(window));
    gdk_event_set_device(event, gdk_seat_get_keyboard(seat));
    (void)gtk_widget_event(GTK_WIDGET(box), event);
    gdk_event_free(event);
}

// The response of the button that has the focus in `box`; GTK_RESPONSE_NONE for none.
int focused_response(GtkDialog *box)
{
    GtkWidget *focus = gtk_window_get_focus(GTK_WINDOW(box));
    return focus == nullptr ? GTK_RESPONSE_NONE : gtk_dialog_get_response_for_widget(box, focus);
}

TEST_F(DesktopModule, TheFirstButtonIsTheDefaultFocusedAndMarkedFromTheStart)
{
    const struct {
        Buttons buttons;
        int first;
        int result;
    } kinds[] = {{Buttons::Ok, GTK_RESPONSE_OK, IDOK}, {Buttons::YesNo, GTK_RESPONSE_YES, IDYES}};
    const ausweg::Icon icons[] = {ausweg::Icon::Question, ausweg::Icon::Error, ausweg::Icon::Warning,
                                  ausweg::Icon::Information, ausweg::Icon::None};
    for (const auto &kind : kinds) {
        for (const ausweg::Icon icon : icons) {
            const std::string which = std::string(kind.buttons == Buttons::Ok ? "OK" : "Yes/No") + " box, icon " +
                                      std::to_string(static_cast<int>(icon));
            const int result = show_and_look(kind.buttons, icon, [&](GtkDialog *box) {
                // GTK's default widget, what Enter presses wherever the focus is.
                GtkWidget *fallback = gtk_window_get_default_widget(GTK_WINDOW(box));
                EXPECT_TRUE(fallback != nullptr && gtk_dialog_get_response_for_widget(box, fallback) == kind.first)
                    << which << ": the default is not the first button";
                EXPECT_EQ(focused_response(box), kind.first) << which << ": the first button has no focus";
                EXPECT_TRUE(gtk_window_get_focus_visible(GTK_WINDOW(box)))
                    << which << ": the focused default is not marked before a key is pressed";
                return kind.first;
            });
            EXPECT_EQ(result, kind.result) << which;
        }
    }
}

TEST_F(DesktopModule, UpAndDownMoveBetweenYesAndNoAsLeftAndRightDo)
{
    const struct {
        std::vector<guint> keys, sideways;
        int focused;
    } rows[] = {
        {{GDK_KEY_Down}, {GDK_KEY_Right}, GTK_RESPONSE_NO},
        {{GDK_KEY_KP_Down}, {GDK_KEY_Right}, GTK_RESPONSE_NO},
        {{GDK_KEY_Down, GDK_KEY_Up}, {GDK_KEY_Right, GDK_KEY_Left}, GTK_RESPONSE_YES},
        {{GDK_KEY_Down, GDK_KEY_KP_Up}, {GDK_KEY_Right, GDK_KEY_Left}, GTK_RESPONSE_YES},
        {{GDK_KEY_Up}, {GDK_KEY_Left}, GTK_RESPONSE_YES},
    };
    for (const auto &row : rows) {
        int by_arrows = GTK_RESPONSE_NONE;
        int sideways = GTK_RESPONSE_NONE;
        for (const auto &[keys, seen] : {std::pair(&row.keys, &by_arrows), std::pair(&row.sideways, &sideways)}) {
            (void)show_and_look(Buttons::YesNo, ausweg::Icon::Question, [&, keys = keys, seen = seen](GtkDialog *box) {
                for (const guint key : *keys)
                    send_key(box, key);
                *seen = focused_response(box);
                return GTK_RESPONSE_NO;
            });
        }
        EXPECT_EQ(by_arrows, row.focused) << gdk_keyval_name(row.keys.back()) << " after " << row.keys.size() - 1;
        EXPECT_EQ(by_arrows, sideways) << gdk_keyval_name(row.keys.back()) << " moved other than Left/Right";
    }
}

// Keys typed ahead reach a box before the window manager has given it the keyboard
// focus: there GTK's own Tab and arrows leave the focus where it is.
TEST_F(DesktopModule, TabAndTheArrowsMoveBetweenTheButtonsOfABoxWithoutTheFocus)
{
    // No window gets the focus from the pointer either.
    (void)run_program({"xdotool", "mousemove", "0", "0"}, {display.env()});
    const struct {
        std::vector<guint> keys;
        int focused;
    } rows[] = {
        {{GDK_KEY_Tab}, GTK_RESPONSE_NO},
        {{GDK_KEY_Tab, GDK_KEY_Tab}, GTK_RESPONSE_YES},
        {{GDK_KEY_ISO_Left_Tab}, GTK_RESPONSE_NO},
        {{GDK_KEY_Tab, GDK_KEY_ISO_Left_Tab}, GTK_RESPONSE_YES},
        {{GDK_KEY_Right}, GTK_RESPONSE_NO},
        {{GDK_KEY_Right, GDK_KEY_Right}, GTK_RESPONSE_NO},
        {{GDK_KEY_Down, GDK_KEY_Left}, GTK_RESPONSE_YES},
        {{GDK_KEY_Left}, GTK_RESPONSE_YES},
    };
    for (const auto &row : rows) {
        int focused = GTK_RESPONSE_NONE;
        bool active = true;
        (void)show_and_look(Buttons::YesNo, ausweg::Icon::Question, [&](GtkDialog *box) {
            active = gtk_window_is_active(GTK_WINDOW(box)) != FALSE;
            for (const guint key : row.keys)
                send_key(box, key);
            focused = focused_response(box);
            return GTK_RESPONSE_NO;
        });
        EXPECT_FALSE(active) << "the box had the focus: the case is not shown";
        EXPECT_EQ(focused, row.focused) << gdk_keyval_name(row.keys.back()) << " after " << row.keys.size() - 1;
    }
}

/*** The program on a virtual display ***/

class Desktop : public ::testing::Test {
  protected:
    void SetUp() override
    {
        if (!have_program("Xvfb") || !have_program("xdotool"))
            GTEST_SKIP() << "needs Xvfb and xdotool (Debian: xvfb, xdotool)";
        ASSERT_TRUE(display.running()) << "Xvfb did not start";
    }

    SessionOptions desktop_only() const
    {
        SessionOptions options;
        options.terminal = false;
        options.env = {display.env(), "LANG=C.UTF-8"};
        return options;
    }

    // Answers box after box, each a new window that replaces the one before it.
    void play(const std::vector<Step> &steps) { desktop_driver::play(display, steps, answered); }

    XDisplay display;
    std::vector<std::string> answered;
};

TEST_F(Desktop, ShortestRunOfTwentyBoxes)
{
    PtySession session(desktop_only());
    play(shortest_run({{"Return"}, {"j"}, {"n"}, {"Tab", "Return"}}));
    if (HasFatalFailure())
        return;
    EXPECT_EQ(answered.size(), 20U);
    expect_exit(session, 1, 10s);
    EXPECT_EQ(session.error_output(), "");
}

TEST_F(Desktop, EveryKindOfPass)
{
    PtySession session(desktop_only());
    play(every_kind_of_pass());
    if (HasFatalFailure())
        return;
    expect_exit(session, 1, 10s);
    EXPECT_EQ(session.error_output(), "");
}

TEST_F(Desktop, EscapeDoesNotCloseAQuestion)
{
    PtySession session(desktop_only());
    play({{"ERROR", {"Return"}}});
    const std::string question = display.wait_window("Frage", answered);
    ASSERT_FALSE(question.empty());

    // A picture of the box for people to look at, its Yes button focused.
    display.focus(question);
    std::this_thread::sleep_for(100ms);
    const std::string shot = std::string(ARTEFACT_DIR) + "/desktop-question.png";
    if (!display.screenshot(shot))
        (void)std::fprintf(stderr, "note: no screenshot saved: needs ImageMagick's import\n");

    display.press(question, {"Escape"});
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(display.windows("Frage"), std::vector<std::string>{question}) << "Escape closed the question";
    display.press(question, {"n"});
    answered.push_back(question);
    EXPECT_FALSE(display.wait_window("Frage", answered).empty()) << "n did not answer the question";
}

// What the display's clipboard holds, read once the text `expected` is there or after
// five seconds, whichever is first: the program owns the clipboard only once it has
// handled the key.
std::string clipboard_when(const XDisplay &display, const std::string &expected)
{
    std::string held;
    for (int tries = 0; tries < 100 && held != expected; ++tries) {
        if (tries > 0)
            std::this_thread::sleep_for(50ms);
        held = run_program({"xclip", "-selection", "clipboard", "-o"}, {display.env()});
    }
    return held;
}

TEST_F(Desktop, CtrlCCopiesTheBoxWhileItStaysUp)
{
    if (!have_program("xclip"))
        GTEST_SKIP() << "needs xclip (Debian: xclip)";
    PtySession session(desktop_only());
    const std::string dashes = "---------------------------\n";
    const struct {
        const char *caption;
        std::string copied;
        const char *answer;
    } boxes[] = {
        {"ERROR",
         dashes + "ERROR\n" + dashes + "Es ist ein unbekanter fehler aufgetreten:\nDer Auftrag wurde ausgefürt\n" +
             dashes + "OK\n" + dashes,
         "Return"},
        {"Frage",
         dashes + "Frage\n" + dashes + "Meinst du wirklich das du so leicht davon kommst?\n" + dashes + "Yes   No\n" +
             dashes,
         "n"},
    };
    for (const auto &box : boxes) {
        const std::string id = display.wait_window(box.caption, answered);
        ASSERT_FALSE(id.empty()) << "no box " << box.caption;
        display.press(id, {"ctrl+c"});
        EXPECT_EQ(clipboard_when(display, box.copied), box.copied);
        EXPECT_EQ(display.windows(box.caption), std::vector<std::string>{id}) << "Ctrl+C answered the box";
        display.press(id, {box.answer});
        answered.push_back(id);
    }
    EXPECT_FALSE(display.wait_window("Frage", answered).empty()) << "the run did not go on";
}

TEST_F(Desktop, DisplayThatCannotBeOpenedFallsBackToTheTerminalQuietly)
{
    SessionOptions options;
    options.env = {"DISPLAY=:4711", "TERM=xterm", "LANG=C.UTF-8"};
    const auto start = std::chrono::steady_clock::now();
    PtySession session(options);
    ASSERT_TRUE(session.wait_until([](const Screen &screen) { return screen.contains("Es ist ein unbekanter"); }, 1s))
        << session.screen().dump();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    session.signal(SIGTERM);
    session.wait_exit();
    EXPECT_EQ(session.error_output(), "");
}

/*** Under a window manager ***/

// metacity, GNOME's classic window manager, on the test's display, in a D-Bus
// session of its own as in a desktop session; it is stopped with its session.
class WindowManager : public Desktop {
  protected:
    void SetUp() override
    {
        Desktop::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!have_program(manager()) || !have_program("wmctrl") || !have_program("xprop") ||
            !have_program("dbus-run-session"))
            GTEST_SKIP() << "needs " << manager() << ", wmctrl and xprop (Debian: " << manager()
                         << ", wmctrl, x11-utils)";
        // A home of its own, so that no settings of the user's change what it does.
        ASSERT_NE(mkdtemp(home_), nullptr);
        manager_ = fork();
        if (manager_ == 0) {
            setsid();
            quiet_stdio();
            const std::string display_var = display.env();
            const std::string home_var = std::string("HOME=") + home_;
            char *const env[] = {const_cast<char *>("PATH=/usr/bin:/bin"), const_cast<char *>(display_var.c_str()),
                                 const_cast<char *>(home_var.c_str()), nullptr};
            execle("/usr/bin/dbus-run-session", "dbus-run-session", "--", manager(), static_cast<char *>(nullptr), env);
            _exit(127);
        }
        for (int i = 0; i < 250 && !managed(); ++i)
            std::this_thread::sleep_for(20ms);
        ASSERT_TRUE(managed()) << manager() << " did not start";
    }

    void TearDown() override
    {
        end_window_behind();
        if (manager_ > 0) {
            kill(-manager_, SIGTERM);
            waitpid(manager_, nullptr, 0);
        }
        if (home_[sizeof home_ - 7] != 'X')
            (void)run_program({"rm", "-rf", home_}, {});
    }

    // The window manager's program.
    virtual const char *manager() const { return "metacity"; }

    // What the window manager offers on a box: the actions it must and must not allow.
    struct Offer {
        const char *caption;
        std::vector<const char *> allowed, refused;
    };

    // Reads _NET_WM_ALLOWED_ACTIONS of the first boxes of a run, one after another.
    void expect_offers(const std::vector<Offer> &offers)
    {
        PtySession session(desktop_only());
        std::vector<std::string> known;
        for (const Offer &offer : offers) {
            const std::string id = box(offer.caption, known);
            ASSERT_FALSE(id.empty()) << offer.caption;
            std::this_thread::sleep_for(200ms);
            const std::string actions = display.property(id, "_NET_WM_ALLOWED_ACTIONS");
            for (const char *action : offer.allowed)
                EXPECT_NE(actions.find(std::string("_NET_WM_ACTION_") + action), std::string::npos)
                    << manager() << ", " << offer.caption << ": no " << action << " in " << actions;
            for (const char *action : offer.refused)
                EXPECT_EQ(actions.find(std::string("_NET_WM_ACTION_") + action), std::string::npos)
                    << manager() << ", " << offer.caption << ": " << action << " in " << actions;
            display.press(id, {"Return"});
            known.push_back(id);
        }
    }

    bool managed() const
    {
        return run_program({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, {display.env()}).find("window id") !=
               std::string::npos;
    }

    // Answers box after box with the keyboard alone: each box must have the focus.
    void play_by_keyboard(const std::vector<Step> &steps)
    {
        std::vector<std::string> known;
        for (const Step &step : steps) {
            const std::string id = box(step.caption, known);
            ASSERT_FALSE(id.empty()) << "no new box titled \"" << step.caption << "\" after " << known.size();
            for (int i = 0; i < 100 && display.focused() != id; ++i)
                std::this_thread::sleep_for(20ms);
            ASSERT_EQ(display.focused(), id) << "box " << known.size() + 1 << " did not get the focus";
            display.type(step.keys);
            known.push_back(id);
        }
    }

    // The new box titled `title`, waiting for it.
    std::string box(const std::string &title, const std::vector<std::string> &known) const
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline) {
            for (const std::string &window : display.framed_windows(title)) {
                if (std::find(known.begin(), known.end(), window) == known.end())
                    return window;
            }
            std::this_thread::sleep_for(20ms);
        }
        return {};
    }

    // Types every key of `steps` in one burst, `delay` ms apart, once the first box
    // has the focus: each box takes its keys in turn and the run ends with status 1,
    // while a window of the test's own, behind the program and focused before it
    // started, gets none of them.
    void expect_burst_lands_in_boxes(const std::vector<Step> &steps, int delay)
    {
        if (!have_program("xev"))
            GTEST_SKIP() << "needs xev (Debian: x11-utils)";
        const std::string window = window_behind();
        ASSERT_FALSE(window.empty()) << "xev showed no window";
        const size_t seen_before = read_file(keys_got_).size();
        (void)run_program({"xdotool", "windowactivate", "--sync", window}, {display.env()});
        for (int i = 0; i < 100 && display.focused() != window; ++i)
            std::this_thread::sleep_for(20ms);
        ASSERT_EQ(display.focused(), window) << "the window behind did not get the focus";

        PtySession session(desktop_only());
        const std::string first = box(steps.front().caption, {});
        ASSERT_FALSE(first.empty()) << "no first box";
        for (int i = 0; i < 250 && display.focused() != first; ++i)
            std::this_thread::sleep_for(20ms);
        ASSERT_EQ(display.focused(), first) << "the first box did not get the focus";
        std::vector<std::string> burst = {"xdotool", "key", "--delay", std::to_string(delay)};
        for (const Step &step : steps)
            burst.insert(burst.end(), step.keys.begin(), step.keys.end());
        (void)run_program(burst, {display.env()});

        const std::optional<int> status = session.wait_exit(20s);
        EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 1)
            << "the run did not end with status 1 after " << burst.size() - 4 << " keys " << delay << " ms apart";
        if (!status) {
            session.signal(SIGTERM);
            (void)session.wait_exit(2s);
        }
        const std::string got = read_file(keys_got_).substr(seen_before);
        EXPECT_EQ(got.find("KeyPress"), std::string::npos) << "keys reached the window behind:\n" << got;
        EXPECT_EQ(session.error_output(), "");
    }

    // The shortest run and every kind of pass, each typed as one burst at a person's
    // pace and faster than a person types.
    void expect_bursts_land_in_boxes()
    {
        for (const int delay : {40, 5}) {
            expect_burst_lands_in_boxes(shortest_run(), delay);
            expect_burst_lands_in_boxes(every_kind_of_pass(), delay);
        }
    }

    // The test's own window, which records every event it gets (xev), started at the
    // first call; empty when it did not come up.
    std::string window_behind()
    {
        if (behind_ < 0) {
            keys_got_ = std::string(ARTEFACT_DIR) + "/behind-" + manager() + "-" + std::to_string(getpid()) + ".txt";
            behind_ = fork();
            if (behind_ == 0) {
                setsid();
                const std::string display_var = display.env();
                char *const env[] = {const_cast<char *>("PATH=/usr/bin:/bin"), const_cast<char *>(display_var.c_str()),
                                     nullptr};
                const std::string command = "exec stdbuf -oL xev -name behind -geometry 300x200+0+0 > " + keys_got_;
                execle("/bin/sh", "sh", "-c", command.c_str(), static_cast<char *>(nullptr), env);
                _exit(127);
            }
        }
        for (int i = 0; i < 500; ++i) {
            const std::vector<std::string> found = display.framed_windows("behind");
            if (!found.empty())
                return found.front();
            // openbox, just started, now and then leaves a window's first map request
            // unanswered: ask again.
            if (i % 50 == 49)
                (void)run_program({"xdotool", "search", "--name", "^behind$", "windowmap", "%@"}, {display.env()});
            std::this_thread::sleep_for(20ms);
        }
        return {};
    }

    // Ends the window behind, if there is one.
    void end_window_behind()
    {
        if (behind_ <= 0)
            return;
        kill(-behind_, SIGTERM);
        waitpid(behind_, nullptr, 0);
        (void)unlink(keys_got_.c_str());
        behind_ = -1;
    }

    pid_t behind_ = -1;
    std::string keys_got_;

    pid_t manager_ = -1;
    char home_[27] = "/tmp/ausweg-wm-home-XXXXXX";
};

TEST_F(WindowManager, KeysTypedAheadReachEveryBoxInTurnAndNoOtherWindow)
{
    expect_bursts_land_in_boxes();
}

// openbox, which offers close and minimise on every dialog whatever its hints.
class Openbox : public WindowManager {
  protected:
    const char *manager() const override { return "openbox"; }
};

TEST_F(WindowManager, AnOkBoxOffersCloseAndAQuestionNothingButMoving)
{
    expect_offers({{"ERROR", {"CLOSE", "MOVE"}, {"MINIMIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"}},
                   {"Frage", {"MOVE"}, {"CLOSE", "MINIMIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"}}});
}

// openbox offers close and minimise on every dialog whatever its hints; it honours
// the fixed size.
TEST_F(Openbox, EveryBoxOffersCloseAndNoneMaximising)
{
    expect_offers({{"ERROR", {"CLOSE", "MOVE"}, {"MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"}},
                   {"Frage", {"MOVE"}, {"MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"}}});
}

TEST_F(Openbox, KeysTypedAheadReachEveryBoxInTurnAndNoOtherWindow)
{
    expect_bursts_land_in_boxes();
}

TEST_F(Openbox, AMinimisedBoxComesStraightBackAndAQuestionStillRefusesClose)
{
    PtySession session(desktop_only());
    std::vector<std::string> known;
    for (const char *caption : {"ERROR", "Frage"}) {
        const std::string id = box(caption, known);
        ASSERT_FALSE(id.empty()) << caption;
        std::this_thread::sleep_for(200ms);
        (void)run_program({"xdotool", "windowminimize", id}, {display.env()});
        bool back = false;
        for (int i = 0; i < 100 && !back; ++i) {
            std::this_thread::sleep_for(20ms);
            back = display.property(id, "WM_STATE").find("Normal") != std::string::npos &&
                   display.property(id, "_NET_WM_STATE").find("_NET_WM_STATE_HIDDEN") == std::string::npos;
        }
        EXPECT_TRUE(back) << caption << " stayed minimised: " << display.property(id, "WM_STATE");
        known.push_back(id);
        if (std::string(caption) == "ERROR") {
            display.press(id, {"Return"});
            continue;
        }
        (void)run_program({"wmctrl", "-i", "-c", id}, {display.env()});
        std::this_thread::sleep_for(300ms);
        EXPECT_EQ(display.framed_windows(caption), std::vector<std::string>{id}) << "close answered the question";
    }
}

TEST_F(WindowManager, EveryBoxTakesTheFocusAndEveryKeyReachesIt)
{
    PtySession session(desktop_only());
    play_by_keyboard(shortest_run({{"Return"}, {"j"}, {"n"}, {"Tab", "Return"}}));
    if (HasFatalFailure())
        return;
    expect_exit(session, 1, 10s);
    EXPECT_EQ(session.error_output(), "");
}

TEST_F(WindowManager, BoxesAreTitledCentredFixedAndQuestionsHaveNoClose)
{
    PtySession session(desktop_only());
    const std::string notice = box("ERROR", {});
    ASSERT_FALSE(notice.empty());
    std::this_thread::sleep_for(300ms);
    // The picture for the README: the box in its title bar.
    if (!display.screenshot(std::string(ARTEFACT_DIR) + "/desktop-box-metacity.png"))
        ADD_FAILURE() << "no screenshot";

    const struct {
        const char *caption;
        bool closable;
    } boxes[] = {{"ERROR", true}, {"Frage", false}};
    std::vector<std::string> known;
    for (const auto &expected : boxes) {
        const std::string id = box(expected.caption, known);
        ASSERT_FALSE(id.empty()) << expected.caption;
        std::this_thread::sleep_for(200ms);
        EXPECT_NE(display.property(id, "_NET_WM_NAME").find(std::string("\"") + expected.caption + "\""),
                  std::string::npos)
            << expected.caption;
        const std::vector<int> at = display.geometry(id);
        EXPECT_LE(std::abs(at[0] + at[2] / 2 - 512), 40) << expected.caption << " not centred across";
        // The window manager's title bar above it takes some 40 pixels.
        EXPECT_LE(std::abs(at[1] + at[3] / 2 - 384), 48) << expected.caption << " not centred down";
        const std::string hints = display.property(id, "WM_NORMAL_HINTS");
        const std::string size = std::to_string(at[2]) + " by " + std::to_string(at[3]);
        EXPECT_NE(hints.find("minimum size: " + size), std::string::npos) << hints;
        EXPECT_NE(hints.find("maximum size: " + size), std::string::npos) << expected.caption << " is resizable";
        const std::string actions = display.property(id, "_NET_WM_ALLOWED_ACTIONS");
        EXPECT_EQ(actions.find("_NET_WM_ACTION_CLOSE") != std::string::npos, expected.closable)
            << expected.caption << ": " << actions;
        // The window manager sets the focus, which the box takes, and asks it to close;
        // a box that set the focus itself could take it back once answered.
        const std::string protocols = display.property(id, "WM_PROTOCOLS");
        EXPECT_NE(protocols.find("WM_DELETE_WINDOW"), std::string::npos) << expected.caption << ": " << protocols;
        EXPECT_EQ(protocols.find("WM_TAKE_FOCUS"), std::string::npos) << expected.caption << ": " << protocols;
        EXPECT_NE(display.property(id, "WM_HINTS").find("accepts input"), std::string::npos) << expected.caption;

        // The window manager's close: refused by a question, OK for an OK box.
        (void)run_program({"wmctrl", "-i", "-c", id}, {display.env()});
        std::this_thread::sleep_for(300ms);
        const bool still_there =
            !display.framed_windows(expected.caption).empty() && display.framed_windows(expected.caption).front() == id;
        EXPECT_EQ(still_there, !expected.closable) << expected.caption;
        if (still_there)
            display.press(id, {"n"});
        known.push_back(id);
    }
}

/*** What a screen reader sees ***/

bool have_screen_reader_bus()
{
    return have_program("dbus-run-session") && access("/usr/libexec/at-spi-bus-launcher", X_OK) == 0;
}

// Where the reader runs: a display with the window manager's title bars, or one
// where GTK draws them itself and no keyboard is attached (the headless compositor).
enum class Bars { Managers, Gtks };

// Runs the screen reader on the program in a D-Bus session of its own, on the display
// `env` names.
void expect_read_well(const std::vector<std::string> &env, Bars bars = Bars::Managers)
{
    // GTK's labels by GTK's rule, which reads LANGUAGE too, in the locales built for the
    // tests (LOCPATH); a locale that is missing leaves GTK untranslated.
    const struct {
        const char *lang, *yes, *no, *close; // close: GTK's word on its close button
        const char *language = nullptr;
    } rows[] = {{"LANG=C.UTF-8", "Yes", "No", "Close"},
                {"LANG=de_DE.UTF-8", "Ja", "Nein", "Schließen"},
                {"LANG=ru_RU.UTF-8", "Да", "Нет", "Закрыть"},
                {"LANG=de_AT.UTF-8", "Yes", "No", "Close"},
                {"LANG=fr_FR.UTF-8", "Ja", "Nein", "Schließen", "LANGUAGE=de"}};
    for (const auto &row : rows) {
        // The accessibility bus first, then the reader, which starts the program.
        const std::string reader =
            std::string("/usr/libexec/at-spi-bus-launcher --launch-immediately & exec "
                        "/usr/bin/python3 " SOURCE_DIR "/tests/desktop/screen_reader.py " AUSWEG_BINARY " ") +
            row.yes + " " + row.no + (bars == Bars::Gtks ? std::string(" --no-keyboard --close ") + row.close : "");
        std::vector<std::string> vars = env;
        vars.emplace_back(row.lang);
        int status = -1;
        vars.emplace_back(std::string("LOCPATH=") + TEST_LOCPATH);
        vars.emplace_back(row.language != nullptr ? row.language : "LANGUAGE=");
        const std::string report = run_program({"dbus-run-session", "--", "sh", "-c", reader}, vars, &status);
        EXPECT_EQ(status, 0) << row.lang << (row.language != nullptr ? row.language : "") << ":\n" << report;
    }
}

/*** The user's language ***/

// The letters of the locale (the C library's rule, as in the terminal) answer; GTK's
// labels, with their mnemonics, follow GTK's rule. A dead letter typed first at each
// question must change nothing: box 2 answered No and box 3 Yes lead to box 6.
TEST_F(Desktop, TheLocalesLettersAndTheLabelsMnemonicsAnswer)
{
    const struct {
        std::vector<std::string> env;
        std::vector<std::string> box2, box3; // as xdotool names the keys
    } rows[] = {
        {{"LANG=fr_FR.UTF-8"}, {"j", "n"}, {"a", "o"}},
        {{"LANG=fr_FR.UTF-8"}, {"alt+j", "alt+n"}, {"alt+o"}}, // "_Oui", "_Non"
        {{"LANG=es_ES.UTF-8"}, {"o", "n"}, {"s"}},
        {{"LANG=ru_RU.UTF-8"}, {"j", "Cyrillic_en"}, {"o", "Cyrillic_de"}},
        {{"LANG=he_IL.UTF-8"}, {"j", "hebrew_lamed"}, {"hebrew_kaph"}},
        {{"LANG=ja_JP.UTF-8"}, {"j", "n"}, {"y"}},
        {{"LANG=de_DE.UTF-8"}, {"o", "n"}, {"j"}},
        {{"LANG=de_DE.UTF-8"}, {"alt+n"}, {"alt+j"}}, // "_Ja", "_Nein"
        {{"LANG=az_AZ.UTF-8"}, {"j", "y"}, {"h"}},    // y means No there
        {{"LANG=C.UTF-8"}, {"o", "n"}, {"y"}},
        {{"LANG=de_AT.UTF-8", "LC_CTYPE=C.UTF-8"}, {"o", "n"}, {"j"}}, // missing: today's letters
        // GTK's labels read LANGUAGE ("_Ja"), the letters do not: plain j answers nothing.
        {{"LANGUAGE=de", "LANG=fr_FR.UTF-8"}, {"j", "alt+n"}, {"j", "alt+j"}},
    };
    for (const auto &row : rows) {
        SessionOptions options = desktop_only();
        options.env = {display.env(), std::string("LOCPATH=") + TEST_LOCPATH};
        options.env.insert(options.env.end(), row.env.begin(), row.env.end());
        PtySession session(options);
        answered.clear();
        play({{"ERROR", {"Return"}}, {"Frage", row.box2}, {"Frage", row.box3}});
        EXPECT_FALSE(display.wait_window(dialogs::number(6).caption_utf8, answered).empty())
            << row.env.front() << " " << row.box2.back();
        session.signal(SIGTERM);
        (void)session.wait_exit();
    }
}

TEST_F(Desktop, AScreenReaderReadsEachBoxByItsCaptionAndCanAnswerIt)
{
    if (!have_screen_reader_bus())
        GTEST_SKIP() << "needs dbus-run-session and the accessibility bus (Debian: dbus, at-spi2-core)";
    expect_read_well({display.env()});
}

/*** Under a Wayland compositor ***/

class Wayland : public ::testing::Test {
  protected:
    void SetUp() override
    {
        if (!have_wayland_tools())
            GTEST_SKIP() << "needs sway, wtype and grim (Debian: sway, wtype, grim)";
        ASSERT_TRUE(compositor.running()) << "sway did not start";
    }

    SessionOptions wayland_only() const
    {
        SessionOptions options;
        options.terminal = false;
        options.env = compositor.env();
        options.env.emplace_back("LANG=C.UTF-8");
        return options;
    }

    // Answers box after box, each a new window of its own that has the focus.
    void play(const std::vector<Step> &steps)
    {
        for (const Step &step : steps) {
            const std::string id = compositor.wait_window(step.caption, answered);
            ASSERT_FALSE(id.empty()) << "no new box titled \"" << step.caption << "\" after " << answered.size()
                                     << " boxes";
            // The box before it is gone once this one has the focus.
            const std::vector<WaylandDisplay::Window> shown = one_window_focused();
            ASSERT_EQ(shown.size(), 1U) << "a box was left behind";
            EXPECT_TRUE(shown[0].focused) << "box " << answered.size() + 1 << " has no focus";
            compositor.press(step.keys);
            answered.push_back(id);
        }
    }

    // Types every key of `steps` in one burst of one virtual keyboard, `delay` ms
    // apart, once the first box has the focus: each box takes its keys in turn and the
    // run ends with status 1, while a window of the test's own, behind the program and
    // focused before it started, gets none of them and never the focus till the end.
    void expect_burst_lands_in_boxes(const std::vector<Step> &steps, int delay)
    {
        compositor.watch_windows();
        const std::string behind = window_behind();
        ASSERT_FALSE(behind.empty()) << "the window behind did not come up";
        const size_t seen_before = read_file(keys_got_).size();
        ASSERT_TRUE(focused(behind)) << "the window behind has not the focus";
        const size_t events_before = compositor.window_events().size();

        PtySession session(wayland_only());
        const std::string first = compositor.wait_window(steps.front().caption, {});
        ASSERT_FALSE(first.empty()) << "no first box";
        ASSERT_TRUE(focused(first)) << "the first box did not get the focus";
        std::vector<std::string> keys;
        for (const Step &step : steps)
            keys.insert(keys.end(), step.keys.begin(), step.keys.end());
        compositor.press(keys, delay);

        const std::optional<int> status = session.wait_exit(20s);
        EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 1)
            << "the run did not end with status 1 after " << keys.size() << " keys " << delay << " ms apart";
        if (!status) {
            session.signal(SIGTERM);
            (void)session.wait_exit(2s);
        }
        EXPECT_EQ(session.error_output(), "");
        std::this_thread::sleep_for(200ms);
        const std::string got = read_file(keys_got_).substr(seen_before);
        EXPECT_EQ(got.find("KeyPress"), std::string::npos) << "keys reached the window behind:\n" << got;

        // From the first box on, the focus goes from box to box, each new one in the
        // run's order, and back to the window behind only once the program's last
        // window has gone.
        const std::vector<WaylandDisplay::WindowEvent> events = compositor.window_events();
        std::vector<std::string> program_windows, captions;
        std::optional<size_t> focus_behind;
        size_t last_close = 0;
        for (size_t i = events_before; i < events.size(); ++i) {
            const WaylandDisplay::WindowEvent &event = events[i];
            if (event.id == behind) {
                if (event.change == "focus" && !focus_behind)
                    focus_behind = i;
                continue;
            }
            if (event.change == "close")
                last_close = i;
            if (event.change == "focus" &&
                std::find(program_windows.begin(), program_windows.end(), event.id) == program_windows.end()) {
                program_windows.push_back(event.id);
                captions.push_back(event.title);
            }
        }
        ASSERT_TRUE(focus_behind) << "the window behind never got the focus back";
        EXPECT_GT(*focus_behind, last_close) << "the window behind had the focus while a box was up";
        auto step = steps.begin();
        for (const std::string &caption : captions) {
            step = std::find_if(step, steps.end(), [&](const Step &s) { return caption == s.caption; });
            ASSERT_NE(step, steps.end()) << "a box titled \"" << caption << "\" got the focus out of turn";
            ++step;
        }
    }

    // Waits until one window is left and it has the focus; the windows shown then, or
    // on time-out.
    std::vector<WaylandDisplay::Window> one_window_focused() const
    {
        std::vector<WaylandDisplay::Window> shown = compositor.windows();
        for (int i = 0; i < 250 && !(shown.size() == 1 && shown[0].focused); ++i) {
            std::this_thread::sleep_for(20ms);
            shown = compositor.windows();
        }
        return shown;
    }

    // Waits until the window `id` has the focus; false on time-out.
    bool focused(const std::string &id) const
    {
        for (int i = 0; i < 250; ++i) {
            const std::vector<WaylandDisplay::Window> shown = compositor.windows();
            if (std::any_of(shown.begin(), shown.end(),
                            [&](const WaylandDisplay::Window &window) { return window.id == id && window.focused; }))
                return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    // The test's own window, which records every key it gets, started at the first
    // call; empty when it did not come up.
    std::string window_behind()
    {
        if (behind_ < 0) {
            keys_got_ = std::string(ARTEFACT_DIR) + "/behind-wayland-" + std::to_string(getpid()) + ".txt";
            (void)unlink(keys_got_.c_str());
            std::vector<std::string> vars = compositor.env();
            vars.emplace_back("GDK_BACKEND=wayland");
            vars.emplace_back("NO_AT_BRIDGE=1");
            const std::vector<char *> env = pointers(vars);
            behind_ = fork();
            if (behind_ == 0) {
                quiet_stdio();
                execle("/usr/bin/python3", "python3", SOURCE_DIR "/tests/desktop/window_behind.py", keys_got_.c_str(),
                       static_cast<char *>(nullptr), env.data());
                _exit(127);
            }
        }
        return compositor.wait_window("behind", {});
    }

    void TearDown() override
    {
        if (behind_ > 0) {
            kill(behind_, SIGTERM);
            waitpid(behind_, nullptr, 0);
            (void)unlink(keys_got_.c_str());
        }
    }

    WaylandDisplay compositor;
    std::vector<std::string> answered;
    pid_t behind_ = -1;
    std::string keys_got_;
};

TEST_F(Wayland, PlaysEveryKindOfPassToExitStatusOne)
{
    const std::vector<Step> runs[] = {
        shortest_run({{"Return"}, {"j"}, {"n"}, {"Tab", "Return"}}),
        every_kind_of_pass(),
    };
    for (const std::vector<Step> &run : runs) {
        answered.clear();
        PtySession session(wayland_only());
        play(run);
        if (HasFatalFailure())
            return;
        const std::optional<int> status = session.wait_exit(10s);
        ASSERT_TRUE(status) << "the program did not end";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << "wait status " << *status;
        EXPECT_EQ(session.error_output(), "");
    }
}

TEST_F(Wayland, KeysTypedAheadReachEveryBoxInTurnAndNoOtherWindow)
{
    for (const int delay : {40, 5}) {
        expect_burst_lands_in_boxes(shortest_run(), delay);
        expect_burst_lands_in_boxes(every_kind_of_pass(), delay);
    }
}

// Keys typed while the program is held up all wait for it: once it goes on, it answers
// box after box before the compositor has mapped any of them. Those boxes never come
// on screen: shown late, after the box that waits, they would take the focus from it
// and go with the focus still on them, losing the keys typed then.
TEST_F(Wayland, BoxesAnsweredBeforeTheyComeOnScreenNeverShow)
{
    const std::vector<Step> steps = shortest_run();
    const size_t typed_ahead = 6;
    compositor.watch_windows();
    PtySession session(wayland_only());
    const std::string first = compositor.wait_window(steps.front().caption, {});
    ASSERT_FALSE(first.empty()) << "no first box";
    ASSERT_TRUE(focused(first)) << "the first box did not get the focus";
    std::vector<std::string> keys;
    for (size_t i = 0; i < typed_ahead; ++i)
        keys.insert(keys.end(), steps[i].keys.begin(), steps[i].keys.end());
    session.signal(SIGSTOP);
    compositor.press(keys, 5);
    session.signal(SIGCONT);

    // The box that waits for the next key comes, alone, and has the focus.
    const std::string waiting = compositor.wait_window(steps[typed_ahead].caption, {first});
    ASSERT_FALSE(waiting.empty()) << "no box after the keys typed ahead";
    const std::vector<WaylandDisplay::Window> shown = one_window_focused();
    ASSERT_EQ(shown.size(), 1U) << "a box was left behind";
    std::this_thread::sleep_for(300ms);
    std::vector<std::string> came;
    for (const WaylandDisplay::WindowEvent &event : compositor.window_events()) {
        if (event.id != first && std::find(came.begin(), came.end(), event.id) == came.end())
            came.push_back(event.id);
    }
    EXPECT_EQ(came, std::vector<std::string>{shown.front().id})
        << "boxes answered before they came on screen were shown";

    keys.clear();
    for (size_t i = typed_ahead; i < steps.size(); ++i)
        keys.insert(keys.end(), steps[i].keys.begin(), steps[i].keys.end());
    compositor.press(keys, 5);
    const std::optional<int> status = session.wait_exit(20s);
    EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << "the run did not end with status 1";
    if (!status) {
        session.signal(SIGTERM);
        (void)session.wait_exit(2s);
    }
    EXPECT_EQ(session.error_output(), "");
}

TEST_F(Wayland, EscapeAndTheCompositorsCloseAreRefusedByAQuestionAndAnswerAnOkBox)
{
    PtySession session(wayland_only());
    const std::string notice = compositor.wait_window("ERROR", {});
    ASSERT_FALSE(notice.empty());
    compositor.close(notice); // an OK box: answered with OK
    answered.push_back(notice);
    const std::string question = compositor.wait_window("Frage", answered);
    ASSERT_FALSE(question.empty()) << "closing the OK box did not answer it";

    // A picture of a question box for people to look at.
    std::this_thread::sleep_for(200ms);
    if (!compositor.screenshot(std::string(ARTEFACT_DIR) + "/wayland-question.png"))
        ADD_FAILURE() << "grim took no screenshot";

    compositor.press({"Escape"});
    compositor.close(question);
    std::this_thread::sleep_for(300ms);
    ASSERT_EQ(compositor.windows().size(), 1U);
    EXPECT_EQ(compositor.windows()[0].id, question) << "Escape or the close answered the question";
    compositor.press({"n"});
    answered.push_back(question);
    EXPECT_FALSE(compositor.wait_window("Frage", answered).empty()) << "n did not answer the question";
}

TEST_F(Wayland, AScreenReaderReadsEachBoxAndFindsTheCloseButtonOnOkBoxesOnly)
{
    if (!have_screen_reader_bus())
        GTEST_SKIP() << "needs dbus-run-session and the accessibility bus (Debian: dbus, at-spi2-core)";
    expect_read_well(compositor.env(), Bars::Gtks);
}

TEST_F(Wayland, LosingTheCompositorEndsTheProgramAsAFailure)
{
    for (const int signal : {SIGTERM, SIGKILL}) {
        WaylandDisplay own;
        ASSERT_TRUE(own.running());
        SessionOptions options;
        options.terminal = false;
        options.env = own.env();
        options.env.emplace_back("LANG=C.UTF-8");
        PtySession session(options);
        ASSERT_FALSE(own.wait_window("ERROR", {}).empty());
        own.kill_compositor(signal);
        const std::optional<int> status = session.wait_exit(3s);
        ASSERT_TRUE(status) << "still running without its compositor";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
            << "wait status " << *status << " after " << strsignal(signal);
        EXPECT_EQ(session.error_output(), "ausweg: cannot show a message box: lost the display\n") << strsignal(signal);
    }
}

TEST_F(Wayland, ACompositorThatIsNotThereFallsBackToTheTerminalQuietly)
{
    SessionOptions options;
    options.env = compositor.env();
    options.env.back() = "WAYLAND_DISPLAY=no-such-socket";
    options.env.insert(options.env.end(), {"TERM=xterm", "LANG=C.UTF-8"});
    PtySession session(options);
    ASSERT_TRUE(session.wait_until([](const Screen &screen) { return screen.contains("Es ist ein unbekanter"); }, 2s))
        << session.screen().dump();
    session.signal(SIGTERM);
    session.wait_exit();
    EXPECT_EQ(session.error_output(), "");
}

/*** Faults, signals, long runs and audits on the desktop ***/

TEST_F(Desktop, LosingTheDisplayEndsTheProgramAsAFailure)
{
    PtySession session(desktop_only());
    ASSERT_FALSE(display.wait_window("ERROR", {}).empty());
    display.kill_server();
    const std::optional<int> status = session.wait_exit(3s);
    ASSERT_TRUE(status) << "still running without its display";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
    EXPECT_EQ(session.error_output(), "ausweg: cannot show a message box: lost the display\n");
}

class DesktopInterrupted : public Desktop, public ::testing::WithParamInterface<int> {};

TEST_P(DesktopInterrupted, EndsWithNoWindowLeft)
{
    PtySession session(desktop_only());
    play({{"ERROR", {"Return"}}});
    ASSERT_FALSE(display.wait_window("Frage", answered).empty());
    session.signal(GetParam());
    const std::optional<int> status = session.wait_exit(2s);
    ASSERT_TRUE(status) << "the program did not end";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == GetParam()) << "wait status " << *status;
    for (int i = 0; i < 50 && !display.all_windows().empty(); ++i)
        std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(display.all_windows().empty()) << "a window was left behind";
}

INSTANTIATE_TEST_SUITE_P(Signals, DesktopInterrupted, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int> &info) { return std::string(strsignal(info.param)); });

TEST_F(Desktop, ThreeHundredPassesKeepMemoryFlat)
{
    if (sanitized)
        GTEST_SKIP() << "memory figures mean nothing under AddressSanitizer; the release run measures them";
    PtySession session(desktop_only());
    play({{"ERROR", {"Return"}}});
    expect_memory_flat(session, 300, [&] { play({{"Frage", {"y"}}, {"Frage", {"y"}}, {"Aussage", {"Return"}}}); });
}

// The processes still running whose environment holds `mark`.
std::vector<std::string> processes_marked(const std::string &mark)
{
    std::vector<std::string> found;
    for (const std::string &pid :
         lines_of(run_program({"sh", "-c", "grep -lzx '" + mark + "' /proc/[0-9]*/environ 2>/dev/null"}, {}))) {
        std::string process = pid.substr(0, pid.rfind('/'));
        const std::string command = read_text(process + "/cmdline");
        found.push_back(process.append(": ").append(command));
    }
    return found;
}

struct Audit {
    const char *name;
    bool session_bus; // run inside a D-Bus session of its own
};

void PrintTo(const Audit &audit, std::ostream *os)
{
    *os << audit.name;
}

class DesktopAudit : public Desktop, public ::testing::WithParamInterface<Audit> {};

TEST_P(DesktopAudit, RunTouchesNoFileAndNoSocketButTheSessionsAndLeavesNothingRunning)
{
    if (!have_program("strace") || !have_program("dbus-run-session"))
        GTEST_SKIP() << "needs strace and dbus-run-session (Debian: strace, dbus)";
    const Audit &audit = GetParam();
    // A home of its own, with the desktop's own dconf cache in it, as every desktop
    // session has one; and a mark to find every process the run starts.
    char home[] = "/tmp/ausweg-home-XXXXXX";
    ASSERT_NE(mkdtemp(home), nullptr);
    (void)run_program(
        {"sh", "-c", std::string("mkdir -p ") + home + "/.cache/dconf && : > " + home + "/.cache/dconf/user"}, {});
    const std::string mark = std::string("AUSWEG_AUDIT=") + audit.name + std::to_string(getpid());
    const std::string trace = std::string(ARTEFACT_DIR) + "/strace-desktop-" + audit.name + ".txt";

    SessionOptions options = desktop_only();
    options.env.insert(options.env.end(), {std::string("HOME=") + home, mark});
    std::vector<std::string> strace = {"/usr/bin/strace",      "-f",         "-qq", "-o", trace, "-e",
                                       "trace=%file,%network", AUSWEG_BINARY};
    if (audit.session_bus) {
        options.program = "/usr/bin/dbus-run-session";
        options.args = {"--"};
    } else {
        options.program = strace.front();
        strace.erase(strace.begin());
    }
    options.args.insert(options.args.end(), strace.begin(), strace.end());
    if (sanitized)
        options.env.emplace_back("ASAN_OPTIONS=detect_leaks=0"); // LeakSanitizer cannot work under strace
    {
        PtySession session(options);
        play(shortest_run());
        expect_exit(session, 1, 10s);
    }

    // Besides the display, the session's buses where it has them: the session bus
    // and the accessibility bus it names, found in the home folder's cache.
    const std::vector<std::string> allowed_sockets = {".X11-unix/X", "/dbus-", std::string(home) + "/.cache/at-spi/"};
    // dconf opens its cache file with O_CREAT; it is there already, so nothing is made.
    std::vector<std::string> problems = touches(read_file(trace), {true, {std::string(home) + "/.cache/dconf/user"}});
    int display_connections = 0;
    for (const std::string &line : succeeded_calls(read_file(trace))) {
        if (line.find("connect(") != std::string::npos) {
            if (line.find(".X11-unix/X") != std::string::npos)
                ++display_connections;
            const bool allowed = std::any_of(allowed_sockets.begin(), allowed_sockets.end(),
                                             [&](const std::string &s) { return line.find(s) != std::string::npos; });
            if (!allowed || (!audit.session_bus && line.find(".X11-unix/X") == std::string::npos))
                problems.push_back(line);
        }
    }
    EXPECT_GE(display_connections, 1);
    for (const std::string &line : problems)
        ADD_FAILURE() << line;

    // Nothing of the run is left: no bus, no daemon. (dbus-run-session ends its own.)
    std::this_thread::sleep_for(300ms);
    for (const std::string &process : processes_marked(mark))
        ADD_FAILURE() << "left running: " << process;
    const std::string made = run_program({"sh", "-c", std::string("cd ") + home + " && find . -mindepth 1"}, {});
    EXPECT_EQ(made, audit.session_bus ? made : "./.cache\n./.cache/dconf\n./.cache/dconf/user\n")
        << "files made in the home folder";
    (void)run_program({"rm", "-rf", home}, {});
}

INSTANTIATE_TEST_SUITE_P(Buses, DesktopAudit,
                         ::testing::Values(Audit{"NoSessionBus", false}, Audit{"SessionBus", true}),
                         [](const ::testing::TestParamInfo<Audit> &info) { return std::string(info.param.name); });

} // namespace
