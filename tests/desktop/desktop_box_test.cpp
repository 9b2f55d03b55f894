// The desktop boxes as GTK dialogs (platform/desktop/desktop_box.cpp): how a dialog's
// end maps to a result, the buttons' labels and their mnemonics, the focus a box
// starts with, and how keys move it between a box's buttons.

#include "desktop.h"
#include "desktop_fixture.h"
#include "desktop_keys.h"
#include "desktop_module.h"
#include "exit_status.h"
#include "language.h"
#include "wayland_fixture.h"
#include "window_manager_fixture.h"

#include <windows.h>

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using ausweg::Buttons;
using ausweg::Ending;
using namespace desktop_fixtures;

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
        // Right to left, where GTK puts Yes on the right: Left goes to No, Right to Yes.
        {{"LANG=he_IL.UTF-8"}, {"Left", "Return"}, {"Left", "Right", "Return"}},
        {{"LANG=ja_JP.UTF-8"}, {"j", "n"}, {"y"}},
        {{"LANG=de_DE.UTF-8"}, {"o", "n"}, {"j"}},
        {{"LANG=de_DE.UTF-8"}, {"alt+n"}, {"alt+j"}}, // "_Ja", "_Nein"
        // y answers Yes there, but not with Alt or Ctrl held, and is no label's mnemonic.
        {{"LANG=de_DE.UTF-8"}, {"alt+y", "ctrl+y", "n"}, {"ctrl+n", "j"}},
        {{"LANG=az_AZ.UTF-8"}, {"j", "y"}, {"h"}}, // y means No there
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
// focus: there GTK's own Tab and arrows leave the focus where it is. In a right-to-left
// language GTK puts Yes on the right: an arrow goes the way it points, to No on the
// left and back to Yes on the right, and Tab still goes from Yes to No.
TEST_F(DesktopModule, TabAndTheArrowsMoveBetweenTheButtonsOfABoxWithoutTheFocus)
{
    // No window gets the focus from the pointer either.
    (void)run_program({"xdotool", "mousemove", "0", "0"}, {display.env()});
    const struct {
        std::vector<guint> keys;
        int focused;
        bool right_to_left = false;
    } rows[] = {
        {{GDK_KEY_Tab}, GTK_RESPONSE_NO},
        {{GDK_KEY_Tab, GDK_KEY_Tab}, GTK_RESPONSE_YES},
        {{GDK_KEY_ISO_Left_Tab}, GTK_RESPONSE_NO},
        {{GDK_KEY_Tab, GDK_KEY_ISO_Left_Tab}, GTK_RESPONSE_YES},
        {{GDK_KEY_Right}, GTK_RESPONSE_NO},
        {{GDK_KEY_Right, GDK_KEY_Right}, GTK_RESPONSE_NO},
        {{GDK_KEY_Down, GDK_KEY_Left}, GTK_RESPONSE_YES},
        {{GDK_KEY_Left}, GTK_RESPONSE_YES},
        {{GDK_KEY_Left}, GTK_RESPONSE_NO, true},
        {{GDK_KEY_KP_Left}, GTK_RESPONSE_NO, true},
        {{GDK_KEY_Left, GDK_KEY_Left}, GTK_RESPONSE_NO, true},
        {{GDK_KEY_Right}, GTK_RESPONSE_YES, true},
        {{GDK_KEY_Left, GDK_KEY_Right}, GTK_RESPONSE_YES, true},
        {{GDK_KEY_Left, GDK_KEY_KP_Right}, GTK_RESPONSE_YES, true},
        {{GDK_KEY_Up}, GTK_RESPONSE_NO, true},
        {{GDK_KEY_Up, GDK_KEY_Down}, GTK_RESPONSE_YES, true},
        {{GDK_KEY_Tab}, GTK_RESPONSE_NO, true},
        {{GDK_KEY_ISO_Left_Tab}, GTK_RESPONSE_NO, true},
    };
    for (const auto &row : rows) {
        int focused = GTK_RESPONSE_NONE;
        bool active = true;
        bool yes_on_the_right = false;
        gtk_widget_set_default_direction(row.right_to_left ? GTK_TEXT_DIR_RTL : GTK_TEXT_DIR_LTR);
        (void)show_and_look(Buttons::YesNo, ausweg::Icon::Question, [&](GtkDialog *box) {
            active = gtk_window_is_active(GTK_WINDOW(box)) != FALSE;
            GtkAllocation yes{};
            GtkAllocation no{};
            gtk_widget_get_allocation(gtk_dialog_get_widget_for_response(box, GTK_RESPONSE_YES), &yes);
            gtk_widget_get_allocation(gtk_dialog_get_widget_for_response(box, GTK_RESPONSE_NO), &no);
            yes_on_the_right = yes.x > no.x;
            for (const guint key : row.keys)
                send_key(box, key);
            focused = focused_response(box);
            return GTK_RESPONSE_NO;
        });
        gtk_widget_set_default_direction(GTK_TEXT_DIR_LTR);
        const std::string which = std::string(gdk_keyval_name(row.keys.back())) + " after " +
                                  std::to_string(row.keys.size() - 1) + (row.right_to_left ? ", right to left" : "");
        EXPECT_FALSE(active) << "the box had the focus: the case is not shown";
        EXPECT_EQ(yes_on_the_right, row.right_to_left) << which << ": the buttons are not laid out so";
        EXPECT_EQ(focused, row.focused) << which;
    }
}

} // namespace
