// Which of GLib's and GTK's messages reach stderr. The program's stderr carries its own
// lines; a message GTK prints about a situation the program handles, or about nothing
// the user can act on, is kept from it. Every other message goes on as usual.

#include "desktop.h"

#include <cstring>

namespace ausweg {
namespace {

// A message kept from stderr: its domain, a piece of its text, and why.
struct Quiet {
    std::string_view domain;
    std::string_view text;
    const char *why;
};

constexpr Quiet quiet_messages[] = {
    {"Gtk", "without a transient parent",
     "a box without an owner is a window of its own, so the advice to give a dialog a parent does not apply"},
    {"Gtk", "Locale not supported by C library",
     "a locale that is not installed leaves the boxes in English, as on the terminal, which says nothing either"},
    {"Gdk", "gdk_window_get_origin: assertion 'GDK_IS_WINDOW (window)' failed",
     "a screen reader asking where the text of a label never shown is on the screen, such as a box's unused second "
     "text: GTK asks for the window of a label that has none, and the reader gets no place, which is right"},
};

// GDK's Wayland back end logs one of these, as a plain message, just before it ends
// the process with _exit(1) when the compositor goes away: one line for each way its
// event source can lose the connection.
constexpr std::string_view wayland_last_words[] = {
    "Lost connection to Wayland compositor",
    "Error reading events from display",
    "dispatching to Wayland display",
    "Error flushing display",
};

// A log field's text.
std::string_view field_text(const GLogField &field)
{
    const auto *text = static_cast<const char *>(field.value);
    if (text == nullptr)
        return {};
    return field.length < 0 ? std::string_view(text) : std::string_view(text, static_cast<size_t>(field.length));
}

// Sees every message logged in the process before it is written: GDK's last words
// before its own _exit end the program as a lost display instead, without them, and
// the quiet messages are dropped.
GLogWriterOutput write_log(GLogLevelFlags level, const GLogField *fields, gsize count, gpointer)
{
    std::string_view domain;
    std::string_view message;
    for (gsize i = 0; i < count; ++i) {
        if (std::strcmp(fields[i].key, "GLIB_DOMAIN") == 0)
            domain = field_text(fields[i]);
        else if (std::strcmp(fields[i].key, "MESSAGE") == 0)
            message = field_text(fields[i]);
    }
    if (domain == "Gdk") {
        for (std::string_view words : wayland_last_words) {
            if (message.find(words) != std::string_view::npos)
                display_lost();
        }
    }
    if (kept_from_stderr(domain, message))
        return G_LOG_WRITER_HANDLED;
    return g_log_writer_default(level, fields, count, nullptr);
}

} // namespace

bool kept_from_stderr(std::string_view domain, std::string_view message)
{
    for (const Quiet &quiet : quiet_messages) {
        if (domain == quiet.domain && message.find(quiet.text) != std::string_view::npos)
            return true;
    }
    return false;
}

void route_messages()
{
    g_log_set_writer_func(write_log, nullptr, nullptr);
}

} // namespace ausweg
