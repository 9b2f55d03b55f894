// What a screen reader sees of the desktop boxes.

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
