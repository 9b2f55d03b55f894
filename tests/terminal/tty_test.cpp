// Terminal types that this system has no description of: a terminal that speaks
// xterm's control sequences gets its boxes drawn as xterm-256color, any other one the
// boxes line by line. Each test hides the system's terminal descriptions but
// xterm-256color's in a private mount namespace, so that what the machine has
// installed (ncurses-term, a terminal's own package) changes nothing.

#include "pty_session.h"
#include "terminal_driver.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace terminal_driver;

/*** Hiding the terminal descriptions ***/

// The folders ncurses reads terminal descriptions from whatever TERMINFO_DIRS says:
// Debian's base descriptions are in /lib/terminfo, ncurses-term's and most other
// systems' in /usr/share/terminfo.
const char *const system_folders[] = {"/etc/terminfo", "/lib/terminfo", "/usr/lib/terminfo", "/usr/share/terminfo"};

// A terminal description of the system, read before it is hidden.
struct Description {
    fs::path file; // where it is
    std::string bytes;
};

// The system's description of the terminal type `name`, from the first folder that has
// one, under its initial or, as on some systems, under its initial in hexadecimal.
std::optional<Description> system_description(const std::string &name)
{
    char hex[3];
    (void)std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(name[0]));
    for (const char *folder : system_folders) {
        for (const std::string &initial : {name.substr(0, 1), std::string(hex)}) {
            const fs::path file = fs::path(folder) / initial / name;
            std::ifstream in(file, std::ios::binary);
            if (in)
                return Description{file, std::string(std::istreambuf_iterator<char>(in), {})};
        }
    }
    return std::nullopt;
}

// Writes `bytes` to `file`, its folders made as needed; false when it cannot.
bool write_file(const fs::path &file, const std::string &bytes)
{
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out.flush());
}

// Gives this process mounts of its own, which nothing outside it sees: as root, or
// where it is not, as root of a user namespace of its own. The reason when the machine
// allows neither.
std::string own_mounts()
{
    if (unshare(CLONE_NEWNS) != 0) {
        const std::string as_is = std::strerror(errno);
        const uid_t uid = getuid();
        const gid_t gid = getgid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return "no mount namespace (" + as_is + "), nor one in a user namespace (" + std::strerror(errno) + ")";
        if (!write_file("/proc/self/setgroups", "deny") ||
            !write_file("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n") ||
            !write_file("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n"))
            return "cannot map the user into a user namespace";
    }
    // Before anything is mounted: what is mounted here must not reach the system.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("cannot make the mounts private: ") + std::strerror(errno);
    return "";
}

// The descriptions of vt100 and vt52, as the system has them; read before the
// descriptions are hidden.
std::optional<Description> vt100;
std::optional<Description> vt52;

// Where xterm-256color's description is put back, among the hidden folders.
fs::path kept_file;

// Hides every terminal description of the system from this process and the programs it
// starts, xterm-256color's but: an empty folder over each of the system's folders, and
// xterm-256color's description put back where it was. The reason when it cannot.
std::string hide_descriptions()
{
    const std::optional<Description> xterm = system_description("xterm-256color");
    vt100 = system_description("vt100");
    vt52 = system_description("vt52");
    if (!xterm)
        return "the system has no description of xterm-256color";
    if (std::string why = own_mounts(); !why.empty())
        return why;
    std::set<fs::path> hidden;
    for (const char *folder : system_folders) {
        std::error_code error;
        const fs::path real = fs::canonical(folder, error);
        if (error || !fs::is_directory(real) || !hidden.insert(real).second)
            continue;
        if (mount("terminfo", real.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "mode=0755") != 0)
            return "cannot hide " + real.string() + ": " + std::strerror(errno);
    }
    if (!write_file(xterm->file, xterm->bytes))
        return "cannot put back " + xterm->file.string();
    kept_file = xterm->file;
    return "";
}

// Where a description of `name` goes among the hidden folders, beside xterm-256color's
// and named as the system names its descriptions.
fs::path hidden_file(const std::string &name)
{
    const bool hex = kept_file.parent_path().filename().string().size() == 2;
    char initial[3];
    (void)std::snprintf(initial, sizeof initial, hex ? "%02x" : "%c", static_cast<unsigned char>(name[0]));
    return kept_file.parent_path().parent_path() / initial / name;
}

// The names of the terminal descriptions in the system's folders.
std::set<std::string> descriptions_in_sight()
{
    std::set<std::string> names;
    for (const char *folder : system_folders) {
        std::error_code error;
        for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::end(it);
             it.increment(error)) {
            if (it->is_regular_file() || it->is_symlink())
                names.insert(it->path().filename().string());
        }
    }
    return names;
}

// A test on a system whose terminal descriptions are all hidden, xterm-256color's but;
// skipped, with the reason, where the machine does not allow hiding them.
class Undescribed : public ::testing::Test {
  protected:
    void SetUp() override
    {
        static const std::string why_not = hide_descriptions();
        if (!why_not.empty())
            GTEST_SKIP() << "cannot hide the terminal descriptions: " << why_not;
        ASSERT_EQ(descriptions_in_sight(), std::set<std::string>{"xterm-256color"});
    }
};

/*** The program on them ***/

// A session of the built program on the terminal type `term`.
SessionOptions on(const std::string &term)
{
    SessionOptions options;
    options.env = {"TERM=" + term, "LANG=C.UTF-8"};
    return options;
}

// Clicks the middle of `label` on the screen, as xterm reports it with SGR mouse (1006).
void click(PtySession &session, const char *label)
{
    const auto [row, col] = session.screen().find(label);
    ASSERT_GE(row, 0) << label << " not on the screen:\n" << session.screen().dump();
    const std::string at = std::to_string(col + 3) + ";" + std::to_string(row + 1);
    session.type("\x1b[<0;" + at + "M" + "\x1b[<0;" + at + "m");
}

// Ends the program by SIGTERM and expects the terminal as it was found.
void end(PtySession &session)
{
    session.signal(SIGTERM);
    (void)session.wait_exit();
    expect_terminal_restored(session);
}

TEST_F(Undescribed, TerminalsThatSpeakXtermGetBoxesDrawnKeyedAndClickedAsXterm)
{
    for (const char *term : {"xterm-kitty", "xterm-ghostty", "alacritty", "foot", "wezterm", "st-256color", "kitty",
                             "st", "foot-direct"}) {
        SCOPED_TRACE(term);
        PtySession session(on(term));
        Boxes boxes(session);
        boxes.answer(1, enter);
        boxes.expect(2);
        if (HasFatalFailure())
            return;
        const Screen &screen = session.screen();
        EXPECT_TRUE(screen.alternate && screen.mouse && screen.bracketed_paste) << "not drawn as xterm";
        EXPECT_NE(session.output().find("\x1b[?1006;1000h"), std::string::npos) << "no SGR mouse";
        session.type(right + enter); // its keys: the focus on No, and No
        boxes.expect(3);
        click(session, "[ Yes ]"); // its mouse
        boxes.expect(6);
        end(session);
    }
}

TEST_F(Undescribed, OtherTerminalsGetTheBoxesLineByLine)
{
    // VT52 terminals, whose names start like those of xterm and st, and one nobody knows.
    for (const char *term : {"xterm-vt52", "st52", "no-such-terminal"}) {
        SCOPED_TRACE(term);
        PtySession session(on(term));
        ASSERT_TRUE(session.wait_until([&](const Screen &) {
            return session.output().find(first_line(1)) != std::string::npos &&
                   session.output().find("[OK] ") != std::string::npos;
        })) << "no prompt:\n"
            << session.output();
        session.type("\n");
        EXPECT_TRUE(session.wait_until([&](const Screen &) {
            return session.output().find("[Yes]/No? ") != std::string::npos;
        })) << session.output();
        EXPECT_EQ(session.output().find('\x1b'), std::string::npos) << "a control sequence was sent";
        end(session);
    }
}

TEST_F(Undescribed, ATerminalsOwnDescriptionIsUsedAsItIs)
{
    if (!vt100)
        GTEST_SKIP() << "the system has no description of vt100";
    // xterm-kitty described as a VT100, which has no alternate screen and no mouse.
    const fs::path own = hidden_file("xterm-kitty");
    ASSERT_TRUE(write_file(own, vt100->bytes));
    PtySession session(on("xterm-kitty"));
    Boxes boxes(session);
    boxes.expect(1);
    EXPECT_FALSE(session.screen().alternate) << "drawn as xterm";
    EXPECT_EQ(session.output().find("\x1b[?1006"), std::string::npos) << "the mouse of xterm";
    session.type(enter);
    boxes.expect(2);
    end(session);
    fs::remove(own);
}

// Described as the VT52s they are, they are drawn as such, with no xterm sequence.
TEST_F(Undescribed, VT52sWithADescriptionGetNoBracketedPaste)
{
    if (!vt52)
        GTEST_SKIP() << "the system has no description of vt52";
    for (const char *term : {"xterm-vt52", "st52"}) {
        SCOPED_TRACE(term);
        const fs::path own = hidden_file(term);
        ASSERT_TRUE(write_file(own, vt52->bytes));
        PtySession session(on(term));
        EXPECT_TRUE(session.wait_until([&](const Screen &) {
            return session.output().find("aufgetreten:") != std::string::npos;
        })) << session.output();
        session.idle(std::chrono::milliseconds(100));
        EXPECT_EQ(session.output().find("\x1b[?2004h"), std::string::npos) << "bracketed paste sent to a VT52";
        session.signal(SIGTERM);
        (void)session.wait_exit();
        fs::remove(own);
    }
}

TEST_F(Undescribed, CtrlZAndFgKeepDrawingAsXterm)
{
    PtySession session(on("xterm-kitty"));
    Boxes boxes(session);
    boxes.answer(1, enter);
    boxes.expect(2);
    // The test's terminal has no job control, so the program cannot stop: it comes
    // straight back, as after `fg`.
    for (int suspension = 1; suspension <= 2; ++suspension) {
        const size_t before = session.output().size();
        session.type("\x1a");
        boxes.expect(2);
        ASSERT_FALSE(HasFatalFailure()) << "Ctrl-Z number " << suspension;
        EXPECT_NE(session.output().find("\x1b[?1049h", before), std::string::npos) << "not drawn as xterm again";
        EXPECT_NE(session.output().find("\x1b[?1006;1000h", before), std::string::npos) << "no SGR mouse again";
    }
    click(session, "[ No ]");
    boxes.expect(3);
    EXPECT_EQ(session.error_output(), "");
    end(session);
}

} // namespace
