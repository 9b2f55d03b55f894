// What a screen reader sees of the desktop boxes, and when the accessibility bridge is
// kept out.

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

/*** Which buses the accessibility bridge gets ***/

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

/*** What a screen reader sees ***/

bool have_screen_reader_bus()
{
    return have_program("dbus-run-session") && access("/usr/libexec/at-spi-bus-launcher", X_OK) == 0;
}

// Where the reader runs: a display with the window manager's title bars, or one
// where GTK draws them itself and no keyboard is attached (the headless compositor).
enum class Bars { Managers, Gtks };

// Runs the screen reader on the program in a D-Bus session of its own, on the display
// `env` names.
void expect_read_well(const std::vector<std::string> &env, Bars bars = Bars::Managers)
{
    // GTK's labels by GTK's rule, which reads LANGUAGE too, in the locales built for the
    // tests (LOCPATH); a locale that is missing leaves GTK untranslated.
    const struct {
        const char *lang, *yes, *no, *close; // close: GTK's word on its close button
        const char *language = nullptr;
    } rows[] = {{"LANG=C.UTF-8", "Yes", "No", "Close"},
                {"LANG=de_DE.UTF-8", "Ja", "Nein", "Schließen"},
                {"LANG=ru_RU.UTF-8", "Да", "Нет", "Закрыть"},
                {"LANG=de_AT.UTF-8", "Yes", "No", "Close"},
                {"LANG=fr_FR.UTF-8", "Ja", "Nein", "Schließen", "LANGUAGE=de"}};
    for (const auto &row : rows) {
        // The accessibility bus first, then the reader, which starts the program.
        const std::string reader =
            std::string("/usr/libexec/at-spi-bus-launcher --launch-immediately & exec "
                        "/usr/bin/python3 " SOURCE_DIR "/tests/desktop/screen_reader.py " AUSWEG_BINARY " ") +
            row.yes + " " + row.no + (bars == Bars::Gtks ? std::string(" --no-keyboard --close ") + row.close : "");
        std::vector<std::string> vars = env;
        vars.emplace_back(row.lang);
        int status = -1;
        vars.emplace_back(std::string("LOCPATH=") + TEST_LOCPATH);
        vars.emplace_back(row.language != nullptr ? row.language : "LANGUAGE=");
        const std::string report = run_program({"dbus-run-session", "--", "sh", "-c", reader}, vars, &status);
        EXPECT_EQ(status, 0) << row.lang << (row.language != nullptr ? row.language : "") << ":\n" << report;
    }
}

TEST_F(Desktop, AScreenReaderReadsEachBoxByItsCaptionAndCanAnswerIt)
{
    if (!have_screen_reader_bus())
        GTEST_SKIP() << "needs dbus-run-session and the accessibility bus (Debian: dbus, at-spi2-core)";
    expect_read_well({display.env()});
}

TEST_F(Wayland, AScreenReaderReadsEachBoxAndFindsTheCloseButtonOnOkBoxesOnly)
{
    if (!have_screen_reader_bus())
        GTEST_SKIP() << "needs dbus-run-session and the accessibility bus (Debian: dbus, at-spi2-core)";
    expect_read_well(compositor.env(), Bars::Gtks);
}

} // namespace
