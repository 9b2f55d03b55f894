// Message boxes as GTK 3 dialog windows.

#include "copy.h"
#include "desktop.h"
#include "desktop_keys.h"
#include "desktop_module.h"
#include "keys.h"
#include "language.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ausweg {

Ending ending_of_response(int response)
{
    switch (response) {
    case GTK_RESPONSE_OK:
        return Ending::Ok;
    case GTK_RESPONSE_YES:
        return Ending::Yes;
    case GTK_RESPONSE_NO:
        return Ending::No;
    case GTK_RESPONSE_DELETE_EVENT:
    case GTK_RESPONSE_CLOSE:
        return Ending::Close;
    default:
        // GTK_RESPONSE_NONE: the dialog was destroyed without an answer.
        return Ending::Failed;
    }
}

namespace {

struct Look {
    GtkMessageType type;
    const char *icon_name;
};

Look look_of(Icon icon)
{
    switch (icon) {
    case Icon::Error:
        return {GTK_MESSAGE_ERROR, "dialog-error"};
    case Icon::Question:
        return {GTK_MESSAGE_QUESTION, "dialog-question"};
    case Icon::Warning:
        return {GTK_MESSAGE_WARNING, "dialog-warning"};
    case Icon::Information:
        return {GTK_MESSAGE_INFO, "dialog-information"};
    case Icon::None:
        break;
    }
    return {GTK_MESSAGE_OTHER, nullptr};
}

// Keeps a Yes/No box open against Escape and the window manager's close.
gboolean refuse_close(GtkWidget *, GdkEvent *, gpointer)
{
    return TRUE;
}

// The buttons of a box, in the order they were added.
std::vector<GtkWidget *> buttons_of(GtkDialog *dialog)
{
    std::vector<GtkWidget *> buttons;
    for (const int response : {GTK_RESPONSE_OK, GTK_RESPONSE_YES, GTK_RESPONSE_NO}) {
        if (GtkWidget *button = gtk_dialog_get_widget_for_response(dialog, response))
            buttons.push_back(button);
    }
    return buttons;
}

// Moves the focus among the buttons for `key` (Tab, Shift+Tab, the arrows) by the
// rule of every medium (moved_focus), mirrored where GTK mirrors the buttons; false
// for a key that moves no focus. GTK's own moves leave the focus where it is in a
// window that does not have the keyboard yet, which is where the keys typed ahead of
// the window manager arrive.
bool move_between_buttons(GtkWidget *dialog, Key key)
{
    const Direction direction =
        gtk_widget_get_direction(dialog) == GTK_TEXT_DIR_RTL ? Direction::RightToLeft : Direction::LeftToRight;
    const std::vector<GtkWidget *> buttons = buttons_of(GTK_DIALOG(dialog));
    const auto focused = std::find(buttons.begin(), buttons.end(), gtk_window_get_focus(GTK_WINDOW(dialog)));
    // From no button at all, a step forward comes to the first button.
    const int from = focused != buttons.end() ? static_cast<int>(focused - buttons.begin()) : -1;
    const std::optional<int> to = moved_focus(static_cast<int>(buttons.size()), from, key, direction);
    if (!to)
        return false;
    gtk_widget_grab_focus(buttons[static_cast<size_t>(*to)]);
    return true;
}

// Copies the box to the clipboard as text, as the platform does, and hands it to a
// clipboard manager where one runs, so that it outlives the program.
void copy_box(GtkWidget *dialog)
{
    GtkClipboard *clipboard = gtk_widget_get_clipboard(dialog, GDK_SELECTION_CLIPBOARD);
    gtk_clipboard_set_text(clipboard, static_cast<const char *>(g_object_get_data(G_OBJECT(dialog), "copied")), -1);
    gtk_clipboard_store(clipboard);
}

// The one key-press handler of a box of the buttons `data` holds: Ctrl+C copies it; a
// plain letter that answers in the user's language (answers()) answers a question;
// Tab, Shift+Tab and the arrows move the focus. Every other key is left to GTK: Enter
// and Space press the focused button, Escape asks to close, Alt with a label's
// underlined letter presses that button.
gboolean on_key_press(GtkWidget *dialog, GdkEventKey *event, gpointer data)
{
    const auto state = static_cast<GdkModifierType>(event->state);
    if (is_copy_key(event->keyval, state)) {
        copy_box(dialog);
        return TRUE;
    }
    const Key key = key_from_gdk(event->keyval, state, answers());
    const std::optional<Ending> answer = answer_of(key);
    if (answer && static_cast<Buttons>(GPOINTER_TO_INT(data)) == Buttons::YesNo) {
        gtk_dialog_response(GTK_DIALOG(dialog), *answer == Ending::Yes ? GTK_RESPONSE_YES : GTK_RESPONSE_NO);
        return TRUE;
    }
    return move_between_buttons(dialog, key) ? TRUE : FALSE;
}

// Brings a box that the window manager has minimised straight back on screen: the
// program waits for its answer, so it must never wait unseen.
gboolean come_back(GtkWidget *dialog, GdkEventWindowState *event, gpointer)
{
    if ((event->changed_mask & event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0)
        gtk_window_deiconify(GTK_WINDOW(dialog));
    return FALSE;
}

// Shows the focused button, the default, marked from the first frame on: GTK would
// mark it only once a key has been pressed.
void mark_focus(GtkWidget *dialog, gpointer)
{
    gtk_window_set_focus_visible(GTK_WINDOW(dialog), TRUE);
}

// Under Wayland GTK draws the title bar itself, and a message dialog's has no
// buttons: this one is titled with the caption and has the platform's close button
// on an OK box only, and never minimise or maximise.
void add_title_bar(GtkWidget *dialog, const char *caption, Buttons buttons)
{
    if (!on_wayland(dialog))
        return;
    GtkWidget *bar = gtk_header_bar_new();
    gtk_header_bar_set_title(GTK_HEADER_BAR(bar), caption);
    gtk_header_bar_set_decoration_layout(GTK_HEADER_BAR(bar), ":close");
    gtk_header_bar_set_show_close_button(GTK_HEADER_BAR(bar), buttons == Buttons::Ok ? TRUE : FALSE);
    gtk_widget_show(bar);
    gtk_window_set_titlebar(GTK_WINDOW(dialog), bar);
}

// Builds the dialog for one box, its first button focused and the default.
GtkWidget *build(const char *text, const char *caption, Buttons buttons, Icon icon)
{
    const Look look = look_of(icon);
    GtkWidget *dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, look.type, GTK_BUTTONS_NONE, "%s", text);
    gtk_window_set_title(GTK_WINDOW(dialog), caption);
    add_title_bar(dialog, caption, buttons);
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(dialog), FALSE);
    if (look.icon_name != nullptr) {
        gtk_window_set_icon_name(GTK_WINDOW(dialog), look.icon_name);
        // GTK 3 no longer shows the image of a message dialog by itself.
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        GtkWidget *image = gtk_image_new_from_icon_name(look.icon_name, GTK_ICON_SIZE_DIALOG);
        gtk_message_dialog_set_image(GTK_MESSAGE_DIALOG(dialog), image);
        gtk_widget_show(image);
        G_GNUC_END_IGNORE_DEPRECATIONS
        // Setting the image made the box one of no kind: it is of its kind again, for
        // the theme and the desktop's sounds, the image kept.
        g_object_set(dialog, "message-type", look.type, nullptr);
    }
    // A screen reader names the box by its caption, as the title bar shows it, not by
    // GTK's name for its kind ("Error", "Question"), which setting the kind gave it.
    atk_object_set_name(gtk_widget_get_accessible(dialog), caption);

    GtkWidget *first = nullptr;
    std::string copied;
    if (buttons == Buttons::Ok) {
        copied = copied_box(caption, text, {g_dgettext("gtk30", "_OK")}, "\n");
        first = gtk_dialog_add_button(GTK_DIALOG(dialog), g_dgettext("gtk30", "_OK"), GTK_RESPONSE_OK);
        gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    } else {
        copied = copied_box(caption, text, {g_dgettext("gtk30", "_Yes"), g_dgettext("gtk30", "_No")}, "\n");
        first = gtk_dialog_add_button(GTK_DIALOG(dialog), g_dgettext("gtk30", "_Yes"), GTK_RESPONSE_YES);
        gtk_dialog_add_button(GTK_DIALOG(dialog), g_dgettext("gtk30", "_No"), GTK_RESPONSE_NO);
        gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_YES);
        gtk_window_set_deletable(GTK_WINDOW(dialog), FALSE);
        g_signal_connect(dialog, "delete-event", G_CALLBACK(refuse_close), nullptr);
    }
    g_object_set_data_full(G_OBJECT(dialog), "copied", g_strdup(copied.c_str()), g_free);
    g_signal_connect(dialog, "key-press-event", G_CALLBACK(on_key_press), GINT_TO_POINTER(static_cast<int>(buttons)));
    gtk_widget_grab_focus(first);
    g_signal_connect(dialog, "map", G_CALLBACK(mark_focus), nullptr);
    g_signal_connect(dialog, "window-state-event", G_CALLBACK(come_back), nullptr);
    sound_when_shown(dialog, icon);
    return dialog;
}

} // namespace
} // namespace ausweg

extern "C" {

__attribute__((visibility("default"))) int ausweg_desktop_show(const char *text, const char *caption, int buttons,
                                                               int icon)
{
    using namespace ausweg;
    const auto box_buttons = static_cast<Buttons>(buttons);
    GtkWidget *dialog = build(text, caption, box_buttons, static_cast<Icon>(icon));
    take_over_when_focused(dialog);
    // Cleared by GTK if the dialog goes away by other means, such as a lost display.
    g_object_add_weak_pointer(G_OBJECT(dialog), reinterpret_cast<gpointer *>(&dialog));
    std::optional<int> result;
    while (!result && dialog != nullptr)
        result = result_for(box_buttons, ending_of_response(gtk_dialog_run(GTK_DIALOG(dialog))));
    // No event is handled from here until the next box is on screen: the keys typed
    // meanwhile wait for it.
    if (dialog != nullptr) {
        g_object_remove_weak_pointer(G_OBJECT(dialog), reinterpret_cast<gpointer *>(&dialog));
        forget_the_sound(dialog);
        keep_answered(dialog);
    }
    return result.value_or(0);
}
}
