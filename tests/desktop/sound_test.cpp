// The sound of the desktop boxes: one sound a box by its kind for an error, a warning
// and an information box, none for a question, through a stand-in of libcanberra's GTK
// binding that notes what it is asked for, played only where a sound server listens;
// the display's bell for the same kinds where no sound is played.

#include "bells.h"
#include "desktop_driver.h"
#include "dialogs.h"
#include "exit_status.h"
#include "process.h"
#include "pty_session.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace desktop_driver;

// GTK's sound module, where the system has it (Debian: libcanberra-gtk3-module).
const std::string sound_module = GTK_MODULE_DIR "/libcanberra-gtk-module.so";

// The boxes of the shortest run by their kinds, in turn.
std::vector<std::string> shortest_run_kinds()
{
    std::vector<std::string> kinds;
    for (const char *name : {"opening", "closing"}) {
        for (const dialogs::Step &step : dialogs::run(name))
            kinds.push_back(dialogs::number(step.dialog).icon);
    }
    return kinds;
}

// True for a kind of box that sounds, or rings where no sound is played: all but a
// question, as the platform's default sound scheme has it.
bool alerts(const std::string &kind)
{
    return kind == "error" || kind == "warning" || kind == "information";
}

// GTK's name for a kind of box ("info" for information).
std::string gtk_kind(const std::string &kind)
{
    return kind == "information" ? "info" : kind;
}

// How the desktop is set up for a run, and what it must hear.
struct Setting {
    const char *name;
    bool server_socket;    // a socket listening where the sound server's is
    bool pulse_server;     // PULSE_SERVER set
    bool events_off;       // gtk-enable-event-sounds off in the user's GTK settings
    bool gtk_sound_module; // GTK_MODULES loads GTK's sound module
    const char *missing;   // a sound the theme does not have, or null
};

void PrintTo(const Setting &setting, std::ostream *os)
{
    *os << setting.name;
}

class Sound : public ::testing::TestWithParam<Setting> {
  protected:
    void SetUp() override
    {
        if (!have_program("Xvfb") || !have_program("xdotool"))
            GTEST_SKIP() << "needs Xvfb and xdotool (Debian: xvfb, xdotool)";
        if (GetParam().gtk_sound_module && access(sound_module.c_str(), R_OK) != 0)
            GTEST_SKIP() << "needs GTK's sound module (Debian: libcanberra-gtk3-module)";
        ASSERT_TRUE(display.running()) << "Xvfb did not start";
        ASSERT_NE(mkdtemp(home_), nullptr);
        runtime_ = std::string(home_) + "/runtime";
        ASSERT_EQ(mkdir(runtime_.c_str(), 0700), 0);
        ASSERT_EQ(mkdir((runtime_ + "/pulse").c_str(), 0700), 0);
        log_ = std::string(home_) + "/sounds";
    }

    void TearDown() override
    {
        if (server_ >= 0)
            close(server_);
        if (home_[sizeof home_ - 7] != 'X')
            (void)run_program({"rm", "-rf", home_}, {});
    }

    // A socket that takes connections where the sound server's would be; it answers
    // nothing, as the program only knocks.
    void listen_as_a_sound_server()
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = runtime_ + "/pulse/native";
        ASSERT_LT(path.size(), sizeof address.sun_path);
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        server_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(server_, 0);
        ASSERT_EQ(bind(server_, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        ASSERT_EQ(listen(server_, 64), 0);
    }

    // The user's GTK settings with event sounds off.
    void turn_event_sounds_off() const
    {
        const std::string folder = std::string(home_) + "/config/gtk-3.0";
        (void)run_program({"mkdir", "-p", folder}, {});
        (void)run_program(
            {"sh", "-c", "printf '[Settings]\\ngtk-enable-event-sounds=0\\n' > " + folder + "/settings.ini"}, {});
    }

    SessionOptions options(const Setting &setting) const
    {
        SessionOptions options;
        options.terminal = false;
        options.env = {display.env(),
                       "LANG=C.UTF-8",
                       std::string("HOME=") + home_,
                       std::string("XDG_CONFIG_HOME=") + home_ + "/config",
                       "XDG_RUNTIME_DIR=" + runtime_,
                       std::string("LD_LIBRARY_PATH=") + CANBERRA_DOUBLE_DIR,
                       "CANBERRA_DOUBLE_LOG=" + log_};
        if (setting.pulse_server)
            options.env.emplace_back("PULSE_SERVER=unix:" + runtime_ + "/pulse/native");
        if (setting.gtk_sound_module)
            options.env.emplace_back("GTK_MODULES=canberra-gtk-module");
        if (setting.missing != nullptr)
            options.env.emplace_back(std::string("CANBERRA_DOUBLE_MISSING=") + setting.missing);
        return options;
    }

    XDisplay display;
    std::string log_;

  private:
    char home_[32] = "/tmp/ausweg-sound-XXXXXX";
    std::string runtime_;
    int server_ = -1;
};

TEST_P(Sound, EachBoxThatAlertsSoundsOnceByItsKindOrRings)
{
    const Setting &setting = GetParam();
    if (setting.server_socket)
        listen_as_a_sound_server();
    if (setting.events_off)
        turn_event_sounds_off();
    if (HasFatalFailure())
        return;
    BellCounter bells(display.name());
    ASSERT_TRUE(bells.ready());

    const bool server = setting.server_socket || setting.pulse_server;
    const bool loaded = (server && !setting.events_off) || setting.gtk_sound_module;
    const bool sounding = server && !setting.events_off;
    std::string expected = loaded ? "loaded\n" : "";
    int expected_bells = 0;
    for (const std::string &kind : shortest_run_kinds()) {
        if (!alerts(kind))
            continue;
        const std::string id = "dialog-" + kind;
        if (sounding)
            expected += id + " " + gtk_kind(kind) + " marked\n";
        const bool played = sounding && (setting.missing == nullptr || id != setting.missing);
        if (!played && !setting.events_off)
            ++expected_bells;
    }

    {
        PtySession session(options(setting));
        std::vector<std::string> answered;
        desktop_driver::play(display, shortest_run(), answered);
        if (HasFatalFailure())
            return;
        expect_exit(session, 1, 10s);
        EXPECT_EQ(session.error_output(), "");
    }
    EXPECT_EQ(read_file(log_), expected);
    EXPECT_EQ(bells.rung(), expected_bells);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, Sound,
    ::testing::Values(Setting{"SoundServer", true, false, false, false, nullptr},
                      Setting{"SoundServerNamed", false, true, false, false, nullptr},
                      Setting{"SoundServerAndGtksSoundModule", true, false, false, true, nullptr},
                      Setting{"SoundServerEventSoundsOff", true, false, true, false, nullptr},
                      Setting{"SoundServerThemeWithoutWarning", true, false, false, false, "dialog-warning"},
                      Setting{"SoundServerThemeWithoutInformation", true, false, false, false, "dialog-information"},
                      Setting{"NoSoundServer", false, false, false, false, nullptr},
                      Setting{"NoSoundServerEventSoundsOff", false, false, true, false, nullptr},
                      Setting{"NoSoundServerGtksSoundModule", false, false, false, true, nullptr}),
    [](const ::testing::TestParamInfo<Setting> &info) { return std::string(info.param.name); });

} // namespace
