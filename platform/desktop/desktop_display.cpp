// What the desktop back end does when its display goes away under a box.

#include "desktop.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <unistd.h>

#include <cstring>
#include <string_view>

namespace ausweg {
namespace {

// No box can be shown any more: end as when none could be, saying why once.
[[noreturn]] void display_lost()
{
    static const char message[] = "ausweg: cannot show a message box: lost the display\n";
    (void)!write(STDERR_FILENO, message, sizeof message - 1);
    _exit(0);
}

#ifdef GDK_WINDOWING_X11
// Xlib ends the process itself if this returns, so it does not.
int on_x_connection_lost(Display *)
{
    display_lost();
}
#endif

// GDK reports a broken connection to a Wayland display as a fatal error.
void on_fatal_gdk_message(const gchar *, GLogLevelFlags, const gchar *, gpointer)
{
    display_lost();
}

// What GDK's Wayland back end logs, as a plain message, just before it ends the
// process with _exit(1) when the compositor goes away: one line for each way its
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
// before its own _exit end the program as a lost display instead, without them.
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
    return g_log_writer_default(level, fields, count, nullptr);
}

} // namespace

void watch_display()
{
#ifdef GDK_WINDOWING_X11
    if (GDK_IS_X11_DISPLAY(gdk_display_get_default()))
        XSetIOErrorHandler(on_x_connection_lost);
#endif
    g_log_set_handler("Gdk", static_cast<GLogLevelFlags>(G_LOG_LEVEL_ERROR | G_LOG_FLAG_FATAL), on_fatal_gdk_message,
                      nullptr);
    g_log_set_writer_func(write_log, nullptr, nullptr);
}

} // namespace ausweg
