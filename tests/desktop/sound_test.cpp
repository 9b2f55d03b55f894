// The sound of the desktop boxes: one sound a box by its kind for an error, a warning
// and an information box, none for a question, played only where a sound server
// listens; the display's bell for the same kinds where no sound is played, or where the
// sound server does not answer in time. First through a stand-in
// of libcanberra's GTK binding that notes what it is asked for; then through the real
// libcanberra and a PulseAudio server of the test's own, without a sound card, that
// plays, never answers, or goes away during the run: no box waits for a sound, and
// nothing the run starts outlives it.

#include "bells.h"
#include "desktop_driver.h"
#include "dialogs.h"
#include "exit_status.h"
#include "process.h"
#include "pty_session.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <glob.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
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

// GTK's name for a kind of box ("info" for information).
std::string gtk_kind(const std::string &kind)
{
    return kind == "information" ? "info" : kind;
}

// True for the kinds that alert: they sound, or ring the bell where their sound is not
// played.
bool alerts(const std::string &kind)
{
    return kind == "error" || kind == "warning" || kind == "information";
}

// A socket listening at `path`, which takes connections into its backlog and never
// answers them; -1 (and a failure) when it cannot be made.
int listen_at(const std::string &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    EXPECT_LT(path.size(), sizeof address.sun_path);
    if (path.size() >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    EXPECT_GE(fd, 0);
    if (fd < 0)
        return -1;
    const bool listening =
        bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 && listen(fd, 64) == 0;
    EXPECT_TRUE(listening) << path << ": " << std::strerror(errno);
    if (!listening) {
        close(fd);
        return -1;
    }
    return fd;
}

// True when a Unix socket at `path` takes a connection.
bool takes_connections(const std::string &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool taken = fd >= 0 && connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0)
        close(fd);
    return taken;
}

// Shows the first box of `steps` and leaves it unanswered until a bell rings: where the
// sound server does not answer, the first box's sound is given up (and rings) only
// after a while; the sounds after it then at once. The bells rung are added to `rung`.
void wait_for_the_first_bell(const XDisplay &display, const std::vector<Step> &steps,
                             const std::vector<std::string> &answered, BellCounter &bells, int &rung)
{
    ASSERT_FALSE(display.wait_window(steps.front().caption, answered).empty());
    for (int i = 0; i < 250 && rung == 0; ++i) {
        std::this_thread::sleep_for(20ms);
        rung += bells.rung();
    }
    ASSERT_EQ(rung, 1) << "no bell in place of the first box's sound";
}

// Where the sound server is during a run with the stand-in, as the program can find it.
enum class Server {
    None,      // nothing listens where a sound server would
    Listening, // a socket takes connections in the runtime folder
    Named,     // a socket elsewhere takes connections, and PULSE_SERVER names it
    NamedGone, // PULSE_SERVER names a socket that nothing listens at
    Hung,      // a server in the runtime folder accepts connections and never answers
    Leaves,    // the socket in the runtime folder goes away once the second box has sounded
};

// How the desktop is set up for a run, and what it must hear.
struct Setting {
    const char *name;
    Server server;
    bool events_off;       // gtk-enable-event-sounds off in the user's GTK settings
    bool gtk_sound_module; // GTK_MODULES loads GTK's sound module
    const char *missing;   // a sound the theme does not have, or null
};

void PrintTo(const Setting &setting, std::ostream *os)
{
    *os << setting.name;
}

// The sounds a log of the stand-in notes, without the line of its loading.
int sounds_noted(const std::string &log)
{
    int count = 0;
    for (const std::string &line : lines_of(read_file(log)))
        count += line != "loaded" ? 1 : 0;
    return count;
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
        ASSERT_EQ(mkdir((std::string(home_) + "/elsewhere").c_str(), 0700), 0);
        log_ = std::string(home_) + "/sounds";
    }

    void TearDown() override
    {
        stop_listening();
        if (home_[sizeof home_ - 7] != 'X')
            (void)run_program({"rm", "-rf", home_}, {});
    }

    // Where the sound server's socket is in this setting.
    std::string socket_path() const
    {
        return GetParam().server == Server::Named ? std::string(home_) + "/elsewhere/native"
                                                  : runtime_ + "/pulse/native";
    }

    // A socket that takes connections where the sound server's would be; it answers
    // nothing, as the program only knocks and the stand-in plays.
    void listen_as_a_sound_server() { server_ = listen_at(socket_path()); }

    // The sound server goes away: its socket closes and is removed.
    void stop_listening()
    {
        if (server_ < 0)
            return;
        close(server_);
        server_ = -1;
        (void)unlink(socket_path().c_str());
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
        if (setting.server == Server::Named || setting.server == Server::NamedGone)
            options.env.emplace_back("PULSE_SERVER=unix:" + socket_path());
        if (setting.server == Server::Hung)
            options.env.emplace_back("CANBERRA_DOUBLE_HUNG=1");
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
    if (setting.server != Server::None && setting.server != Server::NamedGone)
        listen_as_a_sound_server();
    if (setting.events_off)
        turn_event_sounds_off();
    if (HasFatalFailure())
        return;
    BellCounter bells(display.name());
    ASSERT_TRUE(bells.ready());

    // The boxes before `found_until` find a sound server.
    const std::vector<std::string> kinds = shortest_run_kinds();
    size_t found_until = kinds.size();
    if (setting.server == Server::None || setting.server == Server::NamedGone)
        found_until = 0;
    else if (setting.server == Server::Leaves)
        found_until = 2;
    const bool loaded = (found_until > 0 && !setting.events_off) || setting.gtk_sound_module;
    std::string expected = loaded ? "loaded\n" : "";
    int expected_bells = 0;
    for (size_t box = 0; box < kinds.size(); ++box) {
        if (!alerts(kinds[box]))
            continue;
        const std::string id = "dialog-" + kinds[box];
        const bool sounding = box < found_until && !setting.events_off && setting.server != Server::Hung;
        if (sounding)
            expected += id + " " + gtk_kind(kinds[box]) + " marked\n";
        const bool played = sounding && (setting.missing == nullptr || id != setting.missing);
        if (!played && !setting.events_off)
            ++expected_bells;
    }

    int rung = 0;
    {
        PtySession session(options(setting));
        std::vector<Step> steps = shortest_run();
        std::vector<std::string> answered;
        if (setting.server == Server::Hung)
            wait_for_the_first_bell(display, steps, answered, bells, rung);
        if (HasFatalFailure())
            return;
        if (setting.server == Server::Leaves) {
            // The first box answered, the server goes while the second is shown, once
            // the boxes before it that alert have sounded.
            const auto sounded =
                static_cast<int>(std::count_if(kinds.begin(), kinds.begin() + static_cast<std::ptrdiff_t>(found_until),
                                               [](const std::string &kind) { return alerts(kind); }));
            desktop_driver::play(display, {steps.front()}, answered);
            if (HasFatalFailure())
                return;
            for (int i = 0; i < 250 && sounds_noted(log_) < sounded; ++i)
                std::this_thread::sleep_for(20ms);
            ASSERT_EQ(sounds_noted(log_), sounded) << read_file(log_);
            stop_listening();
            steps.erase(steps.begin());
        }
        desktop_driver::play(display, steps, answered);
        if (HasFatalFailure())
            return;
        expect_exit(session, 1, 10s);
        EXPECT_EQ(session.error_output(), "");
    }
    EXPECT_EQ(read_file(log_), expected);
    EXPECT_EQ(rung + bells.rung(), expected_bells);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, Sound,
    ::testing::Values(Setting{"SoundServer", Server::Listening, false, false, nullptr},
                      Setting{"SoundServerNamed", Server::Named, false, false, nullptr},
                      Setting{"SoundServerNamedGone", Server::NamedGone, false, false, nullptr},
                      Setting{"SoundServerAndGtksSoundModule", Server::Listening, false, true, nullptr},
                      Setting{"SoundServerEventSoundsOff", Server::Listening, true, false, nullptr},
                      Setting{"SoundServerThemeWithoutWarning", Server::Listening, false, false, "dialog-warning"},
                      Setting{"SoundServerThemeWithoutInformation", Server::Listening, false, false,
                              "dialog-information"},
                      Setting{"SoundServerHung", Server::Hung, false, false, nullptr},
                      Setting{"SoundServerHungAndGtksSoundModule", Server::Hung, false, true, nullptr},
                      Setting{"SoundServerLeavesAtTheSecondBox", Server::Leaves, false, false, nullptr},
                      Setting{"NoSoundServer", Server::None, false, false, nullptr},
                      Setting{"NoSoundServerEventSoundsOff", Server::None, true, false, nullptr},
                      Setting{"NoSoundServerGtksSoundModule", Server::None, false, true, nullptr}),
    [](const ::testing::TestParamInfo<Setting> &info) { return std::string(info.param.name); });

// ---- The real sound stack: libcanberra, its PulseAudio driver, a PulseAudio server ----

// How the test's own sound server behaves during a run.
enum class Behaviour {
    Plays,        // it plays every sound
    NeverAnswers, // a socket takes the connections and nothing ever answers
    Stopped,      // a real server, stopped (SIGSTOP) for the whole run
    Ends,         // a real server, ended with `signal` while the second box is shown
};

struct ServerSetting {
    const char *name;
    Behaviour behaviour;
    int signal;
};

void PrintTo(const ServerSetting &setting, std::ostream *os)
{
    *os << setting.name;
}

// True when the freedesktop sound theme has the sound `id`.
bool theme_has(const std::string &id)
{
    return access(("/usr/share/sounds/freedesktop/stereo/" + id + ".oga").c_str(), R_OK) == 0;
}

// True when libcanberra's PulseAudio driver is installed.
bool have_canberra_pulse()
{
    glob_t found{};
    const bool have = glob("/usr/lib/*/libcanberra-*/libcanberra-pulse.so", 0, nullptr, &found) == 0;
    globfree(&found);
    return have;
}

// A process found by its environment: its id and command line.
struct Found {
    pid_t pid;
    std::string command;
};

// The processes whose environment holds `variable` ("NAME=value") exactly, whoever
// started them and however they left their parents.
std::vector<Found> processes_with(const std::string &variable)
{
    std::vector<Found> found;
    DIR *proc = opendir("/proc");
    if (proc == nullptr)
        return found;
    while (const dirent *entry = readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::strtol(entry->d_name, nullptr, 10));
        if (pid <= 0 || pid == getpid())
            continue;
        const std::string folder = std::string("/proc/") + entry->d_name;
        std::string environment = read_file(folder + "/environ");
        std::replace(environment.begin(), environment.end(), '\0', '\n');
        const std::vector<std::string> variables = lines_of(environment);
        const bool holds = std::find(variables.begin(), variables.end(), variable) != variables.end();
        if (holds) {
            std::string command = read_file(folder + "/cmdline");
            std::replace(command.begin(), command.end(), '\0', ' ');
            found.push_back({pid, command});
        }
    }
    closedir(proc);
    return found;
}

class RealSound : public ::testing::TestWithParam<ServerSetting> {
  protected:
    void SetUp() override
    {
        if (!have_program("Xvfb") || !have_program("xdotool"))
            GTEST_SKIP() << "needs Xvfb and xdotool (Debian: xvfb, xdotool)";
        if (!have_program("pulseaudio"))
            GTEST_SKIP() << "needs PulseAudio (Debian: pulseaudio)";
        if (!have_canberra_pulse())
            GTEST_SKIP() << "needs libcanberra's PulseAudio driver (Debian: libcanberra-pulse)";
        if (!theme_has("dialog-error"))
            GTEST_SKIP() << "needs the freedesktop sound theme (Debian: sound-theme-freedesktop)";
        // libpulse never starts a sound server for root: the run is a user's.
        if (getuid() == 0 && !have_program("setpriv"))
            GTEST_SKIP() << "runs the program as the user nobody, as libpulse starts no server for root, "
                            "and needs setpriv for it (Debian: util-linux)";
        ASSERT_TRUE(display.running()) << "Xvfb did not start";
        ASSERT_NE(mkdtemp(home_), nullptr);
        runtime_ = std::string(home_) + "/runtime";
        ASSERT_EQ(mkdir(runtime_.c_str(), 0700), 0);
        ASSERT_EQ(mkdir((runtime_ + "/pulse").c_str(), 0700), 0);
        // The user's client settings let libpulse start a server where it finds none.
        const std::string settings = std::string(home_) + "/.config/pulse";
        (void)run_program({"mkdir", "-p", settings}, {});
        (void)run_program({"sh", "-c", "echo 'autospawn = yes' > " + settings + "/client.conf"}, {});
        // The program and its module in the run's home, which its user can reach
        // whatever folder the build is in (a clone in a folder of mode 0700, as mktemp
        // makes them): the program loads the module beside it.
        const std::string built = AUSWEG_BINARY;
        const std::string module = built.substr(0, built.rfind('/') + 1) + "ausweg-desktop.so";
        ASSERT_EQ(run_program({"cp", built, module, home_}, {}), "");
        program_ = std::string(home_) + "/ausweg";
        // The leak checker's suppressions as well, where the tests name some.
        if (const char *lsan = std::getenv("LSAN_OPTIONS")) {
            std::string value = lsan;
            const std::string key = "suppressions=";
            if (const size_t at = value.find(key); at != std::string::npos) {
                const size_t start = at + key.size();
                const size_t end = value.find(':', start);
                const size_t length = end == std::string::npos ? std::string::npos : end - start;
                const std::string copy = std::string(home_) + "/lsan.supp";
                ASSERT_EQ(run_program({"cp", value.substr(start, length), copy}, {}), "");
                value.replace(start, length, copy);
            }
            lsan_options_ = "LSAN_OPTIONS=" + value;
        }
        if (getuid() == 0) {
            ASSERT_EQ(run_program({"chown", "-R", "65534:65534", home_}, {}), "");
        }
    }

    void TearDown() override
    {
        end_server();
        for (const Found &left : processes_with(runtime_variable()))
            kill(left.pid, SIGKILL);
        if (listener_ >= 0)
            close(listener_);
        if (home_[sizeof home_ - 7] != 'X')
            (void)run_program({"rm", "-rf", home_}, {});
    }

    // `argv` as the user of the run: nobody where the tests run as root.
    static std::vector<std::string> as_user(std::vector<std::string> argv)
    {
        if (getuid() != 0)
            return argv;
        std::vector<std::string> wrapped = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
        wrapped.insert(wrapped.end(), argv.begin(), argv.end());
        return wrapped;
    }

    std::string runtime_variable() const { return "XDG_RUNTIME_DIR=" + runtime_; }
    std::string socket_path() const { return runtime_ + "/pulse/native"; }
    std::string server_log() const { return std::string(home_) + "/server.log"; }

    // The user's environment, as a desktop session without a session bus gives it.
    std::vector<std::string> user_env() const
    {
        return {"PATH=/usr/bin:/bin", "LANG=C.UTF-8", std::string("HOME=") + home_, runtime_variable()};
    }

    // A PulseAudio server of the run's user, with a sink that plays to nothing, for as
    // long as the test does not end it.
    void start_server()
    {
        Child server{as_user({"pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1", "--realtime=no",
                              "--high-priority=no", "--use-pid-file=no", "-L", "module-native-protocol-unix", "-L",
                              "module-null-sink", "--log-level=info", "--log-target=file:" + server_log()}),
                     user_env()};
        server.own_session = true;
        server_ = start_child(server);
        ASSERT_GT(server_, 0);
        for (int i = 0; i < 250 && !takes_connections(socket_path()); ++i)
            std::this_thread::sleep_for(20ms);
        ASSERT_TRUE(takes_connections(socket_path())) << read_file(server_log());
    }

    // A socket where the server's would be, of the run's user, that takes connections
    // and never answers.
    void listen_and_never_answer()
    {
        listener_ = listen_at(socket_path());
        if (getuid() == 0) {
            ASSERT_EQ(chown(socket_path().c_str(), 65534, 65534), 0);
        }
    }

    // Ends the test's server, if it still runs, even a stopped one.
    void end_server()
    {
        if (server_ <= 0)
            return;
        kill(server_, SIGCONT);
        end_child(server_);
        server_ = -1;
    }

    // The sounds the server played, by name, in turn.
    std::vector<std::string> streams() const
    {
        std::vector<std::string> names;
        for (const std::string &line : lines_of(read_file(server_log()))) {
            const size_t at = line.find("Created input ");
            const size_t open = at == std::string::npos ? at : line.find('"', at);
            const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
            if (close != std::string::npos)
                names.push_back(line.substr(open + 1, close - open - 1));
        }
        return names;
    }

    SessionOptions options() const
    {
        SessionOptions options;
        options.terminal = false;
        const std::vector<std::string> program = as_user({program_});
        options.program = program.front();
        options.args.assign(program.begin() + 1, program.end());
        options.env = user_env();
        options.env.push_back(display.env());
        if (!lsan_options_.empty())
            options.env.push_back(lsan_options_);
        return options;
    }

    XDisplay display;
    pid_t server_ = -1;

  private:
    char home_[32] = "/tmp/ausweg-sound-XXXXXX";
    std::string runtime_;
    std::string program_;
    std::string lsan_options_;
    int listener_ = -1;
};

TEST_P(RealSound, EveryBoxIsAnsweredInTimeAndNothingOutlivesTheRun)
{
    const ServerSetting &setting = GetParam();
    if (setting.behaviour == Behaviour::NeverAnswers)
        listen_and_never_answer();
    else
        start_server();
    if (HasFatalFailure())
        return;
    if (setting.behaviour == Behaviour::Stopped) {
        ASSERT_EQ(kill(server_, SIGSTOP), 0);
    }
    BellCounter bells(display.name());
    ASSERT_TRUE(bells.ready());

    // The boxes from `gone_from` on find no server that answers: their errors and
    // warnings ring.
    const std::vector<std::string> kinds = shortest_run_kinds();
    size_t gone_from = 0;
    if (setting.behaviour == Behaviour::Plays)
        gone_from = kinds.size();
    else if (setting.behaviour == Behaviour::Ends)
        gone_from = 2;
    std::vector<std::string> expected_streams;
    int expected_bells = 0;
    for (size_t box = 0; box < kinds.size(); ++box) {
        const std::string id = "dialog-" + kinds[box];
        const bool played = box < gone_from && theme_has(id);
        if (played)
            expected_streams.push_back(id);
        if (!played && alerts(kinds[box]))
            ++expected_bells;
    }

    int rung = 0;
    {
        PtySession session(options());
        std::vector<Step> steps = shortest_run();
        std::vector<std::string> answered;
        if (setting.behaviour == Behaviour::NeverAnswers || setting.behaviour == Behaviour::Stopped)
            wait_for_the_first_bell(display, steps, answered, bells, rung);
        if (HasFatalFailure())
            return;
        if (setting.behaviour == Behaviour::Ends) {
            // The second box is a question, which the theme has no sound for: it
            // rings no bell, whenever the server goes.
            ASSERT_FALSE(theme_has("dialog-" + kinds[1]));
            desktop_driver::play(display, {steps.front()}, answered);
            if (HasFatalFailure())
                return;
            ASSERT_FALSE(display.wait_window(steps[1].caption, answered).empty());
            ASSERT_EQ(kill(server_, setting.signal), 0);
            (void)wait_child(server_, 5s);
            server_ = -1;
            steps.erase(steps.begin());
        }
        desktop_driver::play(display, steps, answered);
        if (HasFatalFailure())
            return;
        expect_exit(session, 1, 10s);
        EXPECT_EQ(session.error_output(), "");
    }
    const std::vector<std::string> played = streams();
    end_server();

    EXPECT_EQ(rung + bells.rung(), expected_bells);
    if (setting.behaviour == Behaviour::Plays) {
        EXPECT_EQ(played, expected_streams) << read_file(server_log());
    }
    std::string left;
    for (const Found &process : processes_with(runtime_variable()))
        left += std::to_string(process.pid) + " " + process.command + "\n";
    EXPECT_EQ(left, "") << "still running after the run, started by it";
}

INSTANTIATE_TEST_SUITE_P(Desktops, RealSound,
                         ::testing::Values(ServerSetting{"ServerPlays", Behaviour::Plays, 0},
                                           ServerSetting{"ServerNeverAnswers", Behaviour::NeverAnswers, 0},
                                           ServerSetting{"ServerStopped", Behaviour::Stopped, 0},
                                           ServerSetting{"ServerEndedWhileABoxIsShown", Behaviour::Ends, SIGTERM},
                                           ServerSetting{"ServerKilledWhileABoxIsShown", Behaviour::Ends, SIGKILL}),
                         [](const ::testing::TestParamInfo<ServerSetting> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
