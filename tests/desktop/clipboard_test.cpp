// Ctrl+C in a desktop box: the box's text on the display's clipboard, the box still up,
// with Caps Lock on too; and what outlives the program: with a clipboard manager on the
// display, the text is still on the clipboard after the program ends.

#include "desktop_fixture.h"
#include "exit_status.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace desktop_fixtures;

// What the display's clipboard holds, read once the text `expected` is there or after
// five seconds, whichever is first: the program owns the clipboard only once it has
// handled the key.
std::string clipboard_when(const XDisplay &display, const std::string &expected)
{
    std::string held;
    for (int tries = 0; tries < 100 && held != expected; ++tries) {
        if (tries > 0)
            std::this_thread::sleep_for(50ms);
        held = run_program({"xclip", "-selection", "clipboard", "-o"}, {display.env()});
    }
    return held;
}

TEST_F(Desktop, CtrlCCopiesTheBoxWhileItStaysUp)
{
    if (!have_program("xclip"))
        GTEST_SKIP() << "needs xclip (Debian: xclip)";
    PtySession session(desktop_only());
    const std::string dashes = "---------------------------\n";
    const struct {
        const char *caption;
        std::string copied;
        const char *answer;
    } boxes[] = {
        {"ERROR",
         dashes + "ERROR\n" + dashes + "Es ist ein unbekanter fehler aufgetreten:\nDer Auftrag wurde ausgefürt\n" +
             dashes + "OK\n" + dashes,
         "Return"},
        {"Frage",
         dashes + "Frage\n" + dashes + "Meinst du wirklich das du so leicht davon kommst?\n" + dashes + "Yes   No\n" +
             dashes,
         "n"},
    };
    for (const auto &box : boxes) {
        const std::string id = display.wait_window(box.caption, answered);
        ASSERT_FALSE(id.empty()) << "no box " << box.caption;
        display.press(id, {"ctrl+c"});
        EXPECT_EQ(clipboard_when(display, box.copied), box.copied);
        EXPECT_EQ(display.windows(box.caption), std::vector<std::string>{id}) << "Ctrl+C answered the box";
        display.press(id, {box.answer});
        answered.push_back(id);
    }
    EXPECT_FALSE(display.wait_window("Frage", answered).empty()) << "the run did not go on";
}

// What Ctrl+C copies from the first box.
std::string first_box_copied()
{
    const std::string dashes = "---------------------------\n";
    return dashes + "ERROR\n" + dashes + "Es ist ein unbekanter fehler aufgetreten:\nDer Auftrag wurde ausgefürt\n" +
           dashes + "OK\n" + dashes;
}

// Caps Lock on, Ctrl+C comes as Ctrl with a capital C: it copies all the same.
TEST_F(Desktop, CtrlCCopiesWithCapsLockOn)
{
    if (!have_program("xclip"))
        GTEST_SKIP() << "needs xclip (Debian: xclip)";
    PtySession session(desktop_only());
    const std::string id = display.wait_window("ERROR", {});
    ASSERT_FALSE(id.empty()) << "no first box";
    display.press(id, {"Caps_Lock", "ctrl+c", "Caps_Lock"});
    EXPECT_EQ(clipboard_when(display, first_box_copied()), first_box_copied());
    session.signal(SIGTERM);
    (void)session.wait_exit();
}

// The test's clipboard manager on `display`, started by the constructor, which waits
// until it owns the display's CLIPBOARD_MANAGER, and ended by the destructor.
class ClipboardManager {
  public:
    explicit ClipboardManager(const XDisplay &display)
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        Child manager({"/usr/bin/python3", SOURCE_DIR "/tests/desktop/clipboard_manager.py"}, {display.env()});
        manager.prepare = [&] { dup2(fds[1], 1); };
        pid_ = start_child(manager);
        close(fds[1]);
        char said[6] = {};
        ready_ = pid_ > 0 && read(fds[0], said, 5) == 5 && std::string(said) == "ready";
        close(fds[0]);
    }
    ~ClipboardManager()
    {
        if (pid_ > 0)
            end_child(pid_);
    }
    ClipboardManager(const ClipboardManager &) = delete;
    ClipboardManager &operator=(const ClipboardManager &) = delete;

    bool ready() const { return ready_; }

  private:
    pid_t pid_ = -1;
    bool ready_ = false;
};

TEST_F(Desktop, CtrlCsTextStaysWithTheClipboardManagerAfterTheProgramEnds)
{
    if (!have_program("xclip"))
        GTEST_SKIP() << "needs xclip (Debian: xclip)";
    ClipboardManager manager(display);
    ASSERT_TRUE(manager.ready()) << "the clipboard manager did not start (Debian: python3-xlib)";
    PtySession session(desktop_only());
    const std::string id = display.wait_window("ERROR", {});
    ASSERT_FALSE(id.empty()) << "no first box";
    display.press(id, {"ctrl+c"});
    ASSERT_EQ(clipboard_when(display, first_box_copied()), first_box_copied()) << "Ctrl+C copied nothing";
    play(shortest_run());
    if (HasFatalFailure())
        return;
    expect_exit(session, 1, 10s);
    EXPECT_EQ(clipboard_when(display, first_box_copied()), first_box_copied())
        << "the copied text went with the program";
}

} // namespace
