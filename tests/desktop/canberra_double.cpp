// A stand-in for libcanberra's GTK binding (libcanberra-gtk3.so.0), found first on the
// library path, for the desktop module and GTK's sound module alike. It plays nothing:
// it writes a line for each sound asked for to the file named by CANBERRA_DOUBLE_LOG,
// with the kind of the box it is for and whether the box carries the mark that keeps
// GTK's sound module quiet. A sound named in CANBERRA_DOUBLE_MISSING is one the theme
// lacks: asking for it fails as libcanberra does.

#include <gtk/gtk.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// libcanberra's answers: done, and no such sound in the theme.
constexpr int played = 0;
constexpr int not_found = -8;

// A context of its own, never looked into by its callers.
int context;

// The event id among the property pairs that follow `first` in `pairs`.
std::string event_id(const char *first, va_list pairs)
{
    std::string id;
    for (const char *name = first; name != nullptr; name = va_arg(pairs, const char *)) {
        const char *value = va_arg(pairs, const char *);
        if (std::strcmp(name, "event.id") == 0 && value != nullptr)
            id = value;
    }
    return id;
}

// What the widget's window is: the kind of a message box ("error", "question"…), else
// its type's name; and whether it is marked.
std::string window_of(GtkWidget *widget)
{
    if (widget == nullptr)
        return "none unmarked";
    GtkWidget *window = gtk_widget_get_toplevel(widget);
    std::string what = G_OBJECT_TYPE_NAME(window);
    if (GTK_IS_MESSAGE_DIALOG(window)) {
        GtkMessageType type = GTK_MESSAGE_OTHER;
        g_object_get(window, "message-type", &type, nullptr);
        GEnumClass *types = G_ENUM_CLASS(g_type_class_ref(GTK_TYPE_MESSAGE_TYPE));
        what = g_enum_get_value(types, type)->value_nick;
        g_type_class_unref(types);
    }
    const bool marked = g_object_get_data(G_OBJECT(window), "gnome_disable_sound_events") != nullptr;
    return what + (marked ? " marked" : " unmarked");
}

// Writes one line to the log, in one write, as several processes may share it.
int note(const std::string &id, const std::string &window)
{
    const char *path = getenv("CANBERRA_DOUBLE_LOG");
    if (path != nullptr) {
        const std::string line = id + " " + window + "\n";
        const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) {
            (void)!write(fd, line.data(), line.size());
            close(fd);
        }
    }
    const char *missing = getenv("CANBERRA_DOUBLE_MISSING");
    return missing != nullptr && id == missing ? not_found : played;
}

// Notes that the library has been loaded, before anything is asked of it.
__attribute__((constructor)) void note_loaded()
{
    const char *path = getenv("CANBERRA_DOUBLE_LOG");
    const int fd = path != nullptr ? open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600) : -1;
    if (fd >= 0) {
        (void)!write(fd, "loaded\n", 7);
        close(fd);
    }
}

} // namespace

extern "C" {

void *ca_gtk_context_get(void)
{
    return &context;
}

void *ca_gtk_context_get_for_screen(GdkScreen *)
{
    return &context;
}

int ca_gtk_proplist_set_for_widget(void *, GtkWidget *)
{
    return played;
}

int ca_gtk_proplist_set_for_event(void *, GdkEvent *)
{
    return played;
}

int ca_gtk_play_for_widget(GtkWidget *widget, uint32_t id_number, ...)
{
    va_list pairs;
    va_start(pairs, id_number);
    const char *first = va_arg(pairs, const char *);
    const std::string id = event_id(first, pairs);
    va_end(pairs);
    return note(id, window_of(widget));
}

int ca_gtk_play_for_event(GdkEvent *event, uint32_t id_number, ...)
{
    va_list pairs;
    va_start(pairs, id_number);
    const char *first = va_arg(pairs, const char *);
    const std::string id = event_id(first, pairs);
    va_end(pairs);
    GtkWidget *widget = event != nullptr ? gtk_get_event_widget(event) : nullptr;
    return note(id, window_of(widget));
}

void ca_gtk_widget_disable_sounds(GtkWidget *widget, gboolean enable)
{
    g_object_set_data(G_OBJECT(widget), "gnome_disable_sound_events", GINT_TO_POINTER(enable));
}
}
