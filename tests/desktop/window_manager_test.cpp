// The desktop boxes under a window manager: what it offers on each, where it puts them,
// and what its close and minimise do.

#include "window_manager_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace desktop_fixtures;

TEST_F(WindowManager, AnOkBoxOffersCloseAndAQuestionNothingButMoving)
{
    expect_offers({{"ERROR", {"CLOSE", "MOVE"}, {"MINIMIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"}},
                   {"Frage", {"MOVE"}, {"CLOSE", "MINIMIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"}}});
}

// openbox offers close and minimise on every dialog whatever its hints; it honours
// the fixed size.
TEST_F(Openbox, EveryBoxOffersCloseAndNoneMaximising)
{
    expect_offers({{"ERROR", {"CLOSE", "MOVE"}, {"MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"}},
                   {"Frage", {"MOVE"}, {"MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"}}});
}

TEST_F(Openbox, AMinimisedBoxComesStraightBackAndAQuestionStillRefusesClose)
{
    PtySession session(desktop_only());
    std::vector<std::string> known;
    for (const char *caption : {"ERROR", "Frage"}) {
        const std::string id = box(caption, known);
        ASSERT_FALSE(id.empty()) << caption;
        std::this_thread::sleep_for(200ms);
        (void)run_program({"xdotool", "windowminimize", id}, {display.env()});
        bool back = false;
        for (int i = 0; i < 100 && !back; ++i) {
            std::this_thread::sleep_for(20ms);
            back = display.property(id, "WM_STATE").find("Normal") != std::string::npos &&
                   display.property(id, "_NET_WM_STATE").find("_NET_WM_STATE_HIDDEN") == std::string::npos;
        }
        EXPECT_TRUE(back) << caption << " stayed minimised: " << display.property(id, "WM_STATE");
        known.push_back(id);
        if (std::string(caption) == "ERROR") {
            display.press(id, {"Return"});
            continue;
        }
        (void)run_program({"wmctrl", "-i", "-c", id}, {display.env()});
        std::this_thread::sleep_for(300ms);
        EXPECT_EQ(display.framed_windows(caption), std::vector<std::string>{id}) << "close answered the question";
    }
}

TEST_F(WindowManager, BoxesAreTitledCentredFixedAndQuestionsHaveNoClose)
{
    PtySession session(desktop_only());
    const std::string notice = box("ERROR", {});
    ASSERT_FALSE(notice.empty());
    std::this_thread::sleep_for(300ms);
    // The picture for the README: the box in its title bar.
    if (!display.screenshot(std::string(ARTEFACT_DIR) + "/desktop-box-metacity.png"))
        ADD_FAILURE() << "no screenshot";

    const struct {
        const char *caption;
        bool closable;
    } boxes[] = {{"ERROR", true}, {"Frage", false}};
    std::vector<std::string> known;
    for (const auto &expected : boxes) {
        const std::string id = box(expected.caption, known);
        ASSERT_FALSE(id.empty()) << expected.caption;
        std::this_thread::sleep_for(200ms);
        EXPECT_NE(display.property(id, "_NET_WM_NAME").find(std::string("\"") + expected.caption + "\""),
                  std::string::npos)
            << expected.caption;
        const std::vector<int> at = display.geometry(id);
        EXPECT_LE(std::abs(at[0] + at[2] / 2 - 512), 40) << expected.caption << " not centred across";
        // The window manager's title bar above it takes some 40 pixels.
        EXPECT_LE(std::abs(at[1] + at[3] / 2 - 384), 48) << expected.caption << " not centred down";
        const std::string hints = display.property(id, "WM_NORMAL_HINTS");
        const std::string size = std::to_string(at[2]) + " by " + std::to_string(at[3]);
        EXPECT_NE(hints.find("minimum size: " + size), std::string::npos) << hints;
        EXPECT_NE(hints.find("maximum size: " + size), std::string::npos) << expected.caption << " is resizable";
        const std::string actions = display.property(id, "_NET_WM_ALLOWED_ACTIONS");
        EXPECT_EQ(actions.find("_NET_WM_ACTION_CLOSE") != std::string::npos, expected.closable)
            << expected.caption << ": " << actions;
        // The window manager sets the focus, which the box takes, and asks it to close;
        // a box that set the focus itself could take it back once answered.
        const std::string protocols = display.property(id, "WM_PROTOCOLS");
        EXPECT_NE(protocols.find("WM_DELETE_WINDOW"), std::string::npos) << expected.caption << ": " << protocols;
        EXPECT_EQ(protocols.find("WM_TAKE_FOCUS"), std::string::npos) << expected.caption << ": " << protocols;
        EXPECT_NE(display.property(id, "WM_HINTS").find("accepts input"), std::string::npos) << expected.caption;

        // The window manager's close: refused by a question, OK for an OK box.
        (void)run_program({"wmctrl", "-i", "-c", id}, {display.env()});
        std::this_thread::sleep_for(300ms);
        const bool still_there =
            !display.framed_windows(expected.caption).empty() && display.framed_windows(expected.caption).front() == id;
        EXPECT_EQ(still_there, !expected.closable) << expected.caption;
        if (still_there)
            display.press(id, {"n"});
        known.push_back(id);
    }
}

} // namespace
