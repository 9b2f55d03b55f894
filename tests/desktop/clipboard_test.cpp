// Ctrl+C in a desktop box: the box's text on the display's clipboard, the box still up.

#include "desktop_fixture.h"

#include <gtest/gtest.h>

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

} // namespace
