// A stand-in for libcanberra's GTK binding (libcanberra-gtk3.so.0), found first on the
// library path, for the desktop module and GTK's sound module alike, with the calls of
// libcanberra itself that its users reach through it: properties, and contexts that
// play them. It plays nothing: it writes a line for each sound asked for to the file
// named by CANBERRA_DOUBLE_LOG, with the kind of the box it is for and whether the box
// carries the mark that keeps GTK's sound module quiet. A sound named in
// CANBERRA_DOUBLE_MISSING is one the theme lacks: asking for it fails as libcanberra
// does. With CANBERRA_DOUBLE_HUNG set, the sound server accepts the connection and
// never answers: opening a context, or playing through the binding's own, waits for
// libpulse's 30 seconds and fails.

#include <gtk/gtk.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

namespace {

// libcanberra's answers: done, no such sound in the theme, and a server that failed.
constexpr int played = 0;
constexpr int not_found = -8;
constexpr int io_error = -10;

// The context of the GTK binding, never looked into by its callers.
int context;

// A set of properties, by name.
using Properties = std::map<std::string, std::string>;

// Whether opening a context waits on a server that never answers: libpulse's wait,
// then a failure.
int open_a_connection()
{
    if (getenv("CANBERRA_DOUBLE_HUNG") == nullptr)
        return played;
    sleep(30);
    return io_error;
}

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

int ca_proplist_create(void **properties)
{
    *properties = new Properties;
    return played;
}

int ca_proplist_destroy(void *properties)
{
    delete static_cast<Properties *>(properties);
    return played;
}

int ca_proplist_sets(void *properties, const char *key, const char *value)
{
    (*static_cast<Properties *>(properties))[key] = value;
    return played;
}

// The window's properties, as the kind of box and its mark, which the log shows.
int ca_gtk_proplist_set_for_widget(void *properties, GtkWidget *widget)
{
    (*static_cast<Properties *>(properties))["window"] = window_of(widget);
    return played;
}

int ca_context_create(void **made)
{
    *made = new Properties;
    return played;
}

int ca_context_destroy(void *made)
{
    delete static_cast<Properties *>(made);
    return played;
}

int ca_context_change_props(void *made, ...)
{
    va_list pairs;
    va_start(pairs, made);
    for (const char *name = va_arg(pairs, const char *); name != nullptr; name = va_arg(pairs, const char *))
        (*static_cast<Properties *>(made))[name] = va_arg(pairs, const char *);
    va_end(pairs);
    return played;
}

// Opens the context once, as playing through it does where it is not open yet.
int ca_context_open(void *made)
{
    Properties &context = *static_cast<Properties *>(made);
    if (context.count("open") != 0)
        return played;
    const int opened = open_a_connection();
    if (opened == played)
        context["open"] = "yes";
    return opened;
}

int ca_context_play_full(void *made, uint32_t id_number, void *properties,
                         void (*finished)(void *, uint32_t, int, void *), void *data)
{
    const int opened = ca_context_open(made);
    if (opened != played)
        return opened;
    Properties &sound = *static_cast<Properties *>(properties);
    const int result = note(sound["event.id"], sound.count("window") != 0 ? sound["window"] : "none unmarked");
    if (result == played && finished != nullptr)
        finished(made, id_number, played, data);
    return result;
}

int ca_gtk_proplist_set_for_event(void *, GdkEvent *)
{
    return played;
}

int ca_gtk_play_for_widget(GtkWidget *widget, uint32_t id_number, ...)
{
    const int opened = open_a_connection();
    if (opened != played)
        return opened;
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
