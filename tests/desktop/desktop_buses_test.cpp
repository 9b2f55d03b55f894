// Which of the desktop session's buses the desktop back end uses
// (platform/desktop/desktop_buses.cpp): the accessibility bridge stays out only where
// neither bus is there.

#include "desktop.h"
#include "desktop_fixture.h"
#include "wayland_fixture.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace desktop_fixtures;

TEST(DesktopBuses, TheBridgeStaysOutOnlyWhereNeitherBusIsThere)
{
    if (!have_program("Xvfb") || !have_program("xprop"))
        GTEST_SKIP() << "needs Xvfb and xprop (Debian: xvfb, x11-utils)";
    XDisplay display;
    ASSERT_TRUE(display.running()) << "Xvfb did not start";
    char runtime[] = "/tmp/ausweg-runtime-XXXXXX"; // a login session's folder without its bus
    ASSERT_NE(mkdtemp(runtime), nullptr);
    const struct {
        bool session_bus; // DBUS_SESSION_BUS_ADDRESS set
        bool named_on_x;  // the accessibility bus named on the X root window
        bool x_display;   // DISPLAY set (else Wayland only, with no root window to ask)
        bool bridge_wanted;
    } rows[] = {
        {false, false, true, false}, {false, true, true, true},  {true, false, true, true},
        {true, true, true, true},    {true, false, false, true}, {false, false, false, false},
    };
    for (const auto &row : rows) {
        (void)unsetenv("NO_AT_BRIDGE");
        (void)unsetenv("AT_SPI_BUS_ADDRESS");
        ASSERT_EQ(setenv("XDG_RUNTIME_DIR", runtime, 1), 0);
        if (row.session_bus)
            ASSERT_EQ(setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1), 0);
        else
            (void)unsetenv("DBUS_SESSION_BUS_ADDRESS");
        if (row.x_display)
            ASSERT_EQ(setenv("DISPLAY", display.name().c_str(), 1), 0);
        else
            (void)unsetenv("DISPLAY");
        const std::vector<std::string> set = {"xprop", "-root", "-f",         "AT_SPI_BUS",
                                              "8s",    "-set",  "AT_SPI_BUS", "unix:path=/nonexistent/at-spi"};
        (void)run_program(row.named_on_x ? set : std::vector<std::string>{"xprop", "-root", "-remove", "AT_SPI_BUS"},
                          {display.env()});
        ausweg::keep_the_bridge_out_without_a_bus();
        EXPECT_EQ(std::getenv("NO_AT_BRIDGE") == nullptr, row.bridge_wanted)
            << "session bus " << row.session_bus << ", named on X " << row.named_on_x << ", X display "
            << row.x_display;
        ausweg::end_the_bus_probe();
    }
    (void)rmdir(runtime);
}

} // namespace
