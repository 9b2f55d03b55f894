// Which of GLib's and GTK's messages reach stderr
// (platform/desktop/desktop_messages.cpp).

#include "desktop.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DesktopMessages, OnlyTheNamedOnesAreKeptFromStderr)
{
    // Here `kept` means held back from stderr: true for a message that must not appear there,
    // false for one that goes on.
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
    // Domain and text have to match together. The gdk_window_get_origin assertion is held back
    // under Gdk but goes on under Gtk, and under Gdk the same failed assertion from
    // gdk_window_get_frame_extents goes on too. An empty domain and message match nothing.
    for (const auto &row : rows)
        EXPECT_EQ(ausweg::kept_from_stderr(row.domain, row.message), row.kept) << row.domain << ": " << row.message;
}

} // namespace
