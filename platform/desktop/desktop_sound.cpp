// The sound of a box, as the platform plays its kind's sound when a box appears: the
// desktop's sound theme's sound for the kind through libcanberra's GTK binding, loaded
// only when a box is to sound and a sound server is there to play it, or else the
// display's bell, for the kinds that alert (alerts()).

#include "desktop.h"
#include "environment.h"
#include "marks.h"

#include <gtk/gtk.h>

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace ausweg {
namespace {

// libcanberra's GTK binding's call that plays a sound for a widget: its sound id
// (0: none), then pairs of property names and values, ending with a null name; 0 when
// the sound was played.
using PlayFunction = int (*)(GtkWidget *widget, uint32_t id, ...);

// The freedesktop sound name of a box's kind ("dialog-error"…); empty for a box
// without a kind.
std::string sound_name(Icon icon)
{
    return icon == Icon::None ? std::string() : std::string("dialog-") + icon_name(icon);
}

// True when a sound server listens for this user: one named by PULSE_SERVER, or the
// PulseAudio socket in the runtime folder (which PipeWire serves too) taking a
// connection. Without one, libcanberra's PulseAudio driver could start a server that
// outlives the program.
bool has_sound_server()
{
    if (environment("PULSE_SERVER") != nullptr)
        return true;
    const char *runtime = environment("XDG_RUNTIME_DIR");
    if (runtime == nullptr)
        return false;
    const std::string path = std::string(runtime) + "/pulse/native";
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool accepted = connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    close(fd);
    return accepted;
}

// libcanberra's GTK binding's play call, loaded the first time it is asked for where
// there is a sound server; null where there is none or the library is missing. The
// library stays loaded.
PlayFunction play_function()
{
    static const PlayFunction play = []() -> PlayFunction {
        if (!has_sound_server())
            return nullptr;
        void *library = dlopen("libcanberra-gtk3.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return nullptr;
        return reinterpret_cast<PlayFunction>(dlsym(library, "ca_gtk_play_for_widget"));
    }();
    return play;
}

// True when the user lets the desktop play event sounds (GTK's gtk-enable-event-sounds).
bool event_sounds_enabled(GtkWidget *widget)
{
    gboolean enabled = TRUE;
    g_object_get(gtk_settings_get_for_screen(gtk_widget_get_screen(widget)), "gtk-enable-event-sounds", &enabled,
                 nullptr);
    return enabled != FALSE;
}

// Plays the box's sound, or rings the bell in its place; once, then no more.
gboolean sound(gpointer data)
{
    auto *dialog = static_cast<GtkWidget *>(data);
    const auto icon = static_cast<Icon>(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(dialog), "sound")));
    if (!gtk_widget_get_realized(dialog)) { // answered and gone meanwhile
        g_object_unref(dialog);
        return G_SOURCE_REMOVE;
    }
    const PlayFunction play = play_function();
    const bool played = play != nullptr &&
                        play(dialog, 0, "event.id", sound_name(icon).c_str(), static_cast<const char *>(nullptr)) == 0;
    if (!played)
        gdk_window_beep(gtk_widget_get_window(dialog));
    g_object_unref(dialog);
    return G_SOURCE_REMOVE;
}

// Sounds the box once its first frame is drawn, so that loading the sound library
// never holds the box back.
gboolean sound_after_the_frame(GtkWidget *dialog, cairo_t *, gpointer)
{
    g_signal_handlers_disconnect_by_func(dialog, reinterpret_cast<gpointer>(sound_after_the_frame), nullptr);
    g_idle_add_full(G_PRIORITY_LOW, sound, g_object_ref(dialog), nullptr);
    return FALSE;
}

} // namespace

void sound_when_shown(GtkWidget *dialog, Icon icon)
{
    // GTK's sound module, which many desktops load, plays nothing of its own for it.
    g_object_set_data(G_OBJECT(dialog), "gnome_disable_sound_events", GINT_TO_POINTER(1));
    if (!alerts(icon) || !event_sounds_enabled(dialog))
        return;
    g_object_set_data(G_OBJECT(dialog), "sound", GINT_TO_POINTER(static_cast<int>(icon)));
    g_signal_connect_after(dialog, "draw", G_CALLBACK(sound_after_the_frame), nullptr);
}

} // namespace ausweg
