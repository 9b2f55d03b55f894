// What the Windows tests share: the cross-built .exe, the skip where it or a tool is
// missing, and the program run under Wine on a virtual X display with every message box
// call traced.
#ifndef AUSWEG_TESTS_WINDOWS_FIXTURE_H
#define AUSWEG_TESTS_WINDOWS_FIXTURE_H

#include "desktop_driver.h"
#include "dialogs.h"
#include "exit_status.h"
#include "process.h"
#include "pty_session.h"
#include "wine_trace.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace windows_fixtures {

using namespace std::chrono_literals;

inline const std::string exe = WINDOWS_EXE;

// The .exe's headers as objdump shows them.
inline std::string objdump_headers()
{
    return run_program({"x86_64-w64-mingw32-objdump", "-p", exe}, {});
}

class WindowsExe : public ::testing::Test {
  protected:
    void SetUp() override
    {
        struct stat info {};
        if (stat(exe.c_str(), &info) != 0)
            GTEST_SKIP() << "no Windows build: needs mingw-w64 (Debian: g++-mingw-w64-x86-64)";
        if (!have_program("x86_64-w64-mingw32-objdump"))
            GTEST_SKIP() << "needs x86_64-w64-mingw32-objdump (Debian: binutils-mingw-w64-x86-64)";
    }
};

struct WineStep {
    int dialog;
    std::vector<std::string> keys;
};

class UnderWine : public WindowsExe {
  protected:
    void SetUp() override
    {
        WindowsExe::SetUp();
        if (IsSkipped())
            return;
        if (!have_program("wine") || !have_program("Xvfb") || !have_program("xdotool"))
            GTEST_SKIP() << "needs wine, Xvfb and xdotool (Debian: wine, wine64, xvfb, xdotool)";
        struct stat info {};
        if (stat(WINE_PREFIX "/system.reg", &info) != 0)
            GTEST_SKIP() << "no Wine prefix at " WINE_PREFIX;
        ASSERT_TRUE(display.running()) << "Xvfb did not start";
    }

    // Wine running `args` with the character set of the Unix locale `locale` (one the
    // tests build, found through LOCPATH): LC_CTYPE gives Windows its system locale and
    // so its ANSI code page, while the user's language, by which Wine picks the
    // keyboard layout, stays that of the C locale, and each key typed means the same.
    // The relay trace goes to a file that the test's name names.
    SessionOptions wine(const std::vector<std::string> &args, const std::string &locale) const
    {
        SessionOptions options;
        options.program = "/usr/bin/wine";
        options.args = args;
        options.terminal = false;
        const std::string prefix = WINE_PREFIX;
        options.env = {
            display.env(),    "WINEPREFIX=" + prefix, "WINEDEBUG=+relay",   "WINEDLLOVERRIDES=mscoree,mshtml=",
            "HOME=" + prefix, "PATH=/usr/bin:/bin",   "LC_CTYPE=" + locale, std::string("LOCPATH=") + TEST_LOCPATH};
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        // The trace is long; a file takes it without holding Wine up.
        options.error_file = std::string(ARTEFACT_DIR) + "/wine-trace-" + name + ".txt";
        return options;
    }

    // Runs the program in `locale`, answers each box as the steps say, and returns the
    // trace.
    std::vector<TracedCall> play(const std::vector<WineStep> &steps, int expected_status,
                                 const std::string &locale = "C")
    {
        const SessionOptions options = wine({exe}, locale);
        PtySession session(options);
        std::vector<std::string> answered;
        for (const WineStep &step : steps) {
            const std::string id = display.wait_window(dialogs::number(step.dialog).caption_utf8, answered, 30s);
            if (id.empty()) {
                ADD_FAILURE() << "no box for dialog " << step.dialog << " after " << answered.size() << " boxes";
                return {};
            }
            if (answered.size() == 1 && !screenshot_taken && locale == "C") {
                display.focus(id);
                std::this_thread::sleep_for(200ms);
                display.screenshot(std::string(ARTEFACT_DIR) + "/wine-question.png");
                screenshot_taken = true;
            }
            display.press(id, step.keys);
            answered.push_back(id);
        }
        expect_exit(session, expected_status, 30s);
        return traced_calls(read_file(options.error_file));
    }

    // Checks the trace against the dialogs shown, call by call: on code page 1252 the
    // program's own bytes through MessageBoxA, on any other exactly their UTF-16 through
    // MessageBoxW.
    void expect_calls(const std::vector<TracedCall> &calls, const std::vector<WineStep> &steps,
                      unsigned code_page = 1252)
    {
        ASSERT_EQ(calls.size(), steps.size());
        const bool wide = code_page != 1252;
        for (size_t i = 0; i < calls.size(); ++i) {
            const dialogs::Dialog &dialog = dialogs::number(steps[i].dialog);
            EXPECT_EQ(calls[i].code_page, code_page) << "call " << i << ": Wine ran on another code page";
            EXPECT_EQ(calls[i].wide, wide) << "call " << i;
            EXPECT_EQ(calls[i].owner, "00000000") << "call " << i;
            EXPECT_EQ(calls[i].text, wide ? dialog.text_utf8 : dialog.text) << "call " << i;
            EXPECT_EQ(calls[i].caption, wide ? dialog.caption_utf8 : dialog.caption) << "call " << i;
            EXPECT_EQ(calls[i].style, dialog.style) << "call " << i;
        }
    }

    XDisplay display;
    bool screenshot_taken = false;
};

// A run of the dialog table, with `answers` in turn where the player chooses.
inline std::vector<WineStep> run(const std::string &name, const std::vector<std::vector<std::string>> &answers = {})
{
    return dialogs::keyed_run<WineStep>(name, answers, desktop_driver::pressed);
}

using dialogs::join;

// A system's ANSI code page, and the Unix locale Wine takes it from.
struct CodePage {
    const char *locale;
    unsigned number;
};

inline void PrintTo(const CodePage &code_page, std::ostream *out)
{
    *out << code_page.number << " (" << code_page.locale << ")";
}

} // namespace windows_fixtures

#endif
