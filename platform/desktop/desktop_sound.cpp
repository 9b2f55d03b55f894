// The sound of a box, as the platform plays its kind's sound when a box appears: the
// desktop's sound theme's sound for the kind through libcanberra, loaded only when a
// box is to sound and a sound server is there to play it, or else the display's bell,
// for the kinds that alert (alerts()).
//
// A box never waits for its sound. The main thread gathers the sound's properties from
// the box (libcanberra's GTK binding reads GDK, which only the main thread may) and
// hands them to a thread of the sound's own, which plays them through a libcanberra
// context made for that sound and destroyed after it: no connection to the sound
// server outlives its sound, so none reconnects when the server goes away. A sound
// that has not started within a bound is given up, and counts as no sound; its thread
// is left to end when libpulse gives up on the server, and nothing waits for it.

#include "desktop.h"
#include "environment.h"
#include "marks.h"

#include <gtk/gtk.h>

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>

namespace ausweg {
namespace {

// The freedesktop sound name of a box's kind ("dialog-error"…); empty for a box
// without a kind.
std::string sound_name(Icon icon)
{
    return icon == Icon::None ? std::string() : std::string("dialog-") + icon_name(icon);
}

// How long a sound has to start, from when its box asks for it, before it is given up:
// half a second, many times what a server that answers takes (a few milliseconds, the
// first sound's loading of libcanberra's driver included), and soon enough for the bell
// in its place to come with the box. libpulse itself would wait 30 seconds for a server
// that accepts the connection and never answers.
constexpr guint start_bound_ms = 500;

// How long a started sound may play before its context is destroyed, which ends it:
// a sound theme's event sounds last a second or two.
constexpr auto play_bound = std::chrono::seconds(10);

// The socket where a sound server for this user listens, in the runtime folder
// (PulseAudio's, which PipeWire serves too); empty where there is no runtime folder.
std::string runtime_socket()
{
    const char *runtime = environment("XDG_RUNTIME_DIR");
    return runtime == nullptr ? std::string() : std::string(runtime) + "/pulse/native";
}

// True when a Unix socket at `path` takes a connection now. Never waits: a server that
// has stopped taking connections off its queue (one stopped with SIGSTOP, or wedged)
// fills it, and a blocking knock would then wait for it.
bool accepts(const std::string &path)
{
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    const bool accepted = connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    close(fd);
    return accepted;
}

// True when the sound server that PULSE_SERVER names can be asked for a sound now: a
// socket on this machine that takes a connection, or a server elsewhere, which the
// start bound keeps from holding a box. Asked for every sound, as a server may go and
// come back during a run.
bool has_sound_server()
{
    const char *named = environment("PULSE_SERVER");
    if (named == nullptr)
        return false;
    std::string server = named;
    if (server.compare(0, 5, "unix:") == 0)
        server.erase(0, 5);
    if (server[0] != '/' || server.find_first_of(" \t") != std::string::npos)
        return true;
    return accepts(server);
}

// What libcanberra calls the end of a sound: the context, the sound's id, how it
// ended, and the data given with it.
using Finished = void (*)(void *context, uint32_t id, int error, void *data);

// libcanberra's answer for done.
constexpr int done = 0;

// The calls of libcanberra that a sound makes, from its GTK binding's library, which
// links the library itself: the properties of a sound and of a box (main thread), and
// a context to play them (a sound's thread).
struct Library {
    int (*proplist_create)(void **properties);
    int (*proplist_destroy)(void *properties);
    int (*proplist_sets)(void *properties, const char *key, const char *value);
    int (*proplist_set_for_widget)(void *properties, GtkWidget *widget);
    int (*context_create)(void **context);
    int (*context_change_props)(void *context, ...);
    int (*context_open)(void *context);
    int (*context_play_full)(void *context, uint32_t id, void *properties, Finished finished, void *data);
    int (*context_destroy)(void *context);
};

// libcanberra, loaded the first time a sound is to be played; null where the library
// or one of its calls is missing. The library stays loaded.
const Library *library()
{
    static const Library *loaded = []() -> const Library * {
        void *handle = dlopen("libcanberra-gtk3.so.0", RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            return nullptr;
        static Library calls;
        const auto call = [handle](auto &function, const char *name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
            return function != nullptr;
        };
        const bool all =
            call(calls.proplist_create, "ca_proplist_create") && call(calls.proplist_destroy, "ca_proplist_destroy") &&
            call(calls.proplist_sets, "ca_proplist_sets") &&
            call(calls.proplist_set_for_widget, "ca_gtk_proplist_set_for_widget") &&
            call(calls.context_create, "ca_context_create") &&
            call(calls.context_change_props, "ca_context_change_props") &&
            call(calls.context_open, "ca_context_open") && call(calls.context_play_full, "ca_context_play_full") &&
            call(calls.context_destroy, "ca_context_destroy");
        return all ? &calls : nullptr;
    }();
    return loaded;
}

// libcanberra loads its driver for each context it opens, and closes it again when
// the context is destroyed, through libltdl, which one thread at a time may use: the
// sounds' threads take turns at that. (It stays locked while a sound server holds a
// context's opening; the sounds after it are given up meanwhile, see
// server_holds_a_sound().) Never destroyed: a sound's thread may outlive the program's
// end.
std::mutex driver_loading;
static_assert(std::is_trivially_destructible_v<std::mutex>);

// The contexts made and not yet destroyed, by all the sounds' threads.
std::atomic<int> contexts{0};
static_assert(std::is_trivially_destructible_v<std::atomic<int>>);

// How a sound's start stands: asked for, started, failed, or given up by the main
// thread (its bound passed, or its box was answered first).
enum class Start { Asked, Started, Failed, GivenUp };

// One sound of a box: what its thread plays, and how its start stands. Shared by the
// main thread and the sound's thread, and freed by the last to let it go.
struct Sound {
    Icon icon = Icon::None;
    const Library *calls = nullptr;
    // The sound's and its box's properties, gathered on the main thread; the sound's
    // thread owns and destroys them.
    void *properties = nullptr;
    std::string application;
    std::string theme;
    gint64 asked_at = 0;
    std::atomic<Start> start{Start::Asked};
    // Set once the sound's thread is back from libcanberra's opening and playing.
    std::atomic<bool> back{false};
    // The main thread's alone: the box, until it is answered or gone, and the timer of
    // the start bound.
    GtkWidget *dialog = nullptr;
    guint timer = 0;
};

// Ends the process at once, with the status it is ending with, where a sound's
// context still exists: the destructors of libpulse and libcanberra, which run after
// this, would free what a sound's thread and libpulse's own threads go on using.
// Nothing is lost: the program writes no files, and the boxes are gone.
void end_without_the_libraries(int status, void *)
{
    if (contexts.load() > 0) {
        (void)std::fflush(nullptr);
        _exit(status);
    }
}

// Rings the display's bell in place of the box's sound, where its kind alerts.
void ring_in_place_of_the_sound(GtkWidget *dialog, Icon icon)
{
    GdkWindow *window = gtk_widget_get_window(dialog);
    if (alerts(icon) && window != nullptr)
        gdk_window_beep(window);
}

// Waits, on a sound's thread, for libcanberra to say that the sound has ended.
class Playing {
  public:
    static void ended(void *, uint32_t, int, void *data)
    {
        auto *playing = static_cast<Playing *>(data);
        const std::lock_guard<std::mutex> hold(playing->lock_);
        playing->ended_ = true;
        playing->changed_.notify_all();
    }

    // Until the sound has ended, for at most `bound`.
    template <typename Duration> void wait(Duration bound)
    {
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait_for(hold, bound, [this] { return ended_; });
    }

  private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool ended_ = false;
};

// Tells the main thread, from a sound's thread, how the sound's start ended.
gboolean settled(gpointer data)
{
    const std::unique_ptr<std::shared_ptr<Sound>> held(static_cast<std::shared_ptr<Sound> *>(data));
    Sound &sound = **held;
    if (sound.timer != 0) {
        g_source_remove(sound.timer);
        sound.timer = 0;
    }
    if (sound.dialog != nullptr && sound.start.load() == Start::Failed)
        ring_in_place_of_the_sound(sound.dialog, sound.icon);
    return G_SOURCE_REMOVE;
}

// A sound's thread: opens a context of the sound's own, plays the sound unless it has
// been given up meanwhile, lets it play to its end, and destroys the context. Touches
// nothing of GTK's and nothing the program's end destroys.
gpointer play(gpointer data)
{
    const std::unique_ptr<std::shared_ptr<Sound>> held(static_cast<std::shared_ptr<Sound> *>(data));
    Sound &sound = **held;
    const Library &ca = *sound.calls;
    void *context = nullptr;
    int result = done;
    {
        const std::lock_guard<std::mutex> hold(driver_loading);
        result = ca.context_create(&context);
        if (result == done) {
            ca.context_change_props(context, "application.name", sound.application.c_str(),
                                    static_cast<const char *>(nullptr));
            if (!sound.theme.empty())
                ca.context_change_props(context, "canberra.xdg-theme.name", sound.theme.c_str(),
                                        static_cast<const char *>(nullptr));
            if (sound.start.load() == Start::Asked)
                result = ca.context_open(context);
        }
    }
    Playing playing;
    if (result == done && sound.start.load() == Start::Asked)
        result = ca.context_play_full(context, 1, sound.properties, Playing::ended, &playing);
    Start asked = Start::Asked;
    const bool in_time = sound.start.compare_exchange_strong(asked, result == done ? Start::Started : Start::Failed);
    sound.back = true;
    g_idle_add(settled, new std::shared_ptr<Sound>(*held));
    // A sound given up as it started is ended at once, by destroying its context.
    if (result == done && in_time)
        playing.wait(play_bound);
    {
        const std::lock_guard<std::mutex> hold(driver_loading);
        if (context != nullptr)
            ca.context_destroy(context);
    }
    ca.proplist_destroy(sound.properties);
    sound.properties = nullptr;
    contexts.fetch_sub(1);
    return nullptr;
}

// The earliest sound whose thread is not back from starting it, or the last sound
// handed to a thread; never destroyed, as its thread may outlive the program's end.
std::shared_ptr<Sound> &earliest_sound()
{
    static auto *earliest = new std::shared_ptr<Sound>();
    return *earliest;
}

// True while the sound server holds a sound's thread past the start bound: a new
// sound would only wait behind it, so it is given up at once, and no thread more
// waits on the server.
bool server_holds_a_sound()
{
    const std::shared_ptr<Sound> &earliest = earliest_sound();
    return earliest && !earliest->back.load() &&
           g_get_monotonic_time() - earliest->asked_at >= gint64{start_bound_ms} * 1000;
}

// Gives up the sound where it has not started, on the main thread: its bound has
// passed, and the bell rings in its place where its kind rings for no sound.
gboolean start_bound_passed(gpointer data)
{
    auto &sound = *static_cast<Sound *>(data);
    sound.timer = 0;
    Start asked = Start::Asked;
    if (sound.start.compare_exchange_strong(asked, Start::GivenUp) && sound.dialog != nullptr)
        ring_in_place_of_the_sound(sound.dialog, sound.icon);
    return G_SOURCE_REMOVE;
}

// Lets a box's sound go, on the main thread, when the box is answered or gone: a sound
// not yet started is given up without the bell, and its timer ends.
void let_go(gpointer data)
{
    const std::unique_ptr<std::shared_ptr<Sound>> held(static_cast<std::shared_ptr<Sound> *>(data));
    Sound &sound = **held;
    sound.dialog = nullptr;
    if (sound.timer != 0) {
        g_source_remove(sound.timer);
        sound.timer = 0;
    }
    Start asked = Start::Asked;
    (void)sound.start.compare_exchange_strong(asked, Start::GivenUp);
}

// The name of the user's sound theme (GTK's gtk-sound-theme-name), or empty.
std::string sound_theme(GtkWidget *widget)
{
    gchar *name = nullptr;
    g_object_get(gtk_settings_get_for_screen(gtk_widget_get_screen(widget)), "gtk-sound-theme-name", &name, nullptr);
    std::string theme = name != nullptr ? name : "";
    g_free(name);
    return theme;
}

// Hands the box's sound to a thread of its own, with the box's properties gathered
// here; false where no sound can be asked for now: no server takes a connection, the
// server holds an earlier sound, or libcanberra is missing.
bool start_playing(GtkWidget *dialog, Icon icon)
{
    if (!has_sound_server() || server_holds_a_sound())
        return false;
    const Library *ca = library();
    if (ca == nullptr)
        return false;
    auto sound = std::make_shared<Sound>();
    sound->icon = icon;
    sound->calls = ca;
    if (ca->proplist_create(&sound->properties) != done)
        return false;
    if (ca->proplist_set_for_widget(sound->properties, dialog) != done ||
        ca->proplist_sets(sound->properties, "event.id", sound_name(icon).c_str()) != done) {
        ca->proplist_destroy(sound->properties);
        return false;
    }
    const char *application = g_get_application_name();
    sound->application = application != nullptr ? application : "ausweg";
    sound->theme = sound_theme(dialog);
    sound->asked_at = g_get_monotonic_time();
    sound->dialog = dialog;

    static const bool ends_without_the_libraries = on_exit(end_without_the_libraries, nullptr) == 0;
    (void)ends_without_the_libraries;
    contexts.fetch_add(1);
    GThread *thread = g_thread_try_new("ausweg-sound", play, new std::shared_ptr<Sound>(sound), nullptr);
    if (thread == nullptr) {
        // (the thread's share of the sound is lost with it, a few bytes)
        contexts.fetch_sub(1);
        ca->proplist_destroy(sound->properties);
        return false;
    }
    g_thread_unref(thread);
    sound->timer = g_timeout_add(start_bound_ms, start_bound_passed, sound.get());
    g_object_set_data_full(G_OBJECT(dialog), "sound-playing", new std::shared_ptr<Sound>(sound), let_go);
    if (!earliest_sound() || earliest_sound()->back.load())
        earliest_sound() = sound;
    return true;
}

// True when the user lets the desktop play event sounds (GTK's gtk-enable-event-sounds).
bool event_sounds_enabled(GtkWidget *widget)
{
    gboolean enabled = TRUE;
    g_object_get(gtk_settings_get_for_screen(gtk_widget_get_screen(widget)), "gtk-enable-event-sounds", &enabled,
                 nullptr);
    return enabled != FALSE;
}

// Asks for the box's sound, or rings the bell in its place; once, then no more, and
// not for a box answered meanwhile.
gboolean sound(gpointer data)
{
    auto *dialog = static_cast<GtkWidget *>(data);
    const auto icon = static_cast<Icon>(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(dialog), "sound")));
    if (alerts(icon) && gtk_widget_get_realized(dialog) && !start_playing(dialog, icon))
        ring_in_place_of_the_sound(dialog, icon);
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

void forget_the_sound(GtkWidget *dialog)
{
    g_object_set_data(G_OBJECT(dialog), "sound", GINT_TO_POINTER(static_cast<int>(Icon::None)));
    g_object_set_data(G_OBJECT(dialog), "sound-playing", nullptr);
}

void name_the_sound_server()
{
    const std::string socket = runtime_socket();
    if (environment("PULSE_SERVER") == nullptr && !socket.empty())
        (void)setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
}

} // namespace ausweg
