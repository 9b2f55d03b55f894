// The Windows program: the cross-built .exe file, and the program run under Wine on a
// virtual X display with every MessageBoxA call traced.

#include "dialogs.h"
#include "pty_session.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

const std::string exe = WINDOWS_EXE;

std::string objdump_headers()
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

TEST_F(WindowsExe, IsAWindowsGuiProgram)
{
    EXPECT_NE(objdump_headers().find("Subsystem\t\t00000002\t(Windows GUI)"), std::string::npos);
}

TEST_F(WindowsExe, ImportsOnlyFromTheSystemsOwnDlls)
{
    const std::string headers = objdump_headers();
    const std::regex dll("DLL Name: (\\S+)");
    std::vector<std::string> dlls;
    for (auto it = std::sregex_iterator(headers.begin(), headers.end(), dll); it != std::sregex_iterator(); ++it)
        dlls.push_back((*it)[1]);
    ASSERT_FALSE(dlls.empty());
    for (const std::string &name : dlls)
        EXPECT_TRUE(name == "KERNEL32.dll" || name == "USER32.dll" || name == "msvcrt.dll") << name;

    // MessageBoxA comes from USER32: it is listed in USER32's part of the import table.
    const size_t user32 = headers.find("DLL Name: USER32.dll");
    ASSERT_NE(user32, std::string::npos);
    const size_t next = headers.find("DLL Name:", user32 + 1);
    EXPECT_NE(headers.substr(user32, next - user32).find(" MessageBoxA"), std::string::npos);
}

TEST_F(WindowsExe, FitsTheSizeBudget)
{
    struct stat info {};
    ASSERT_EQ(stat(exe.c_str(), &info), 0);
    EXPECT_LE(info.st_size, 24 * 1024);
}

TEST_F(WindowsExe, CarriesTheProgramsIconAsPngImages)
{
    // The resource directory has icon images (type 3) and an icon group (type 14).
    const std::string headers = objdump_headers();
    for (const char *type : {"0x000003", "0x00000e"})
        EXPECT_TRUE(std::regex_search(headers, std::regex(std::string("\\n[0-9a-f]{3}   Entry: ID: ") + type + ",")))
            << "no resource of type " << type;
    const std::string bytes = read_file(exe);
    // The group lists four images; each is one of the committed PNGs, byte for byte.
    EXPECT_NE(bytes.find(std::string("\0\0\1\0\4\0", 6)), std::string::npos) << "no group of four icons";
    for (int size : {16, 32, 48, 256}) {
        const std::string png = read_file(SOURCE_DIR "/data/icons/ausweg-" + std::to_string(size) + ".png");
        ASSERT_FALSE(png.empty()) << size;
        EXPECT_NE(bytes.find(png), std::string::npos) << "no PNG image of " << size << " pixels";
    }
}

const std::string zip = std::string(WINDOWS_DIR) + "/packages/ausweg-" AUSWEG_VERSION "-win64.zip";
const std::string zip_top = "ausweg-" AUSWEG_VERSION "-win64/";

// What a Windows user opens in the .zip, beside the program: text files for Notepad.
const char *const zip_texts[] = {"LIESMICH.txt", "README.txt", "LICENSE.txt"};

TEST_F(WindowsExe, PacksAZipWithTheReadmeAndLicence)
{
    const std::vector<std::string> listing = lines_of(run_program({CMAKE_COMMAND, "-E", "tar", "tf", zip}, {}));
    std::vector<std::string> expected = {zip_top + "ausweg.exe"};
    for (const char *text : zip_texts)
        expected.push_back(zip_top + text);
    std::vector<std::string> sorted = listing;
    std::sort(sorted.begin(), sorted.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected) << "the program at the top, and only what a Windows user opens beside it";
}

TEST_F(WindowsExe, ZipsTextsForNotepadThatSayWhatItIsAndHowToRunIt)
{
    char scratch[] = "/tmp/ausweg-zip-XXXXXX";
    ASSERT_NE(mkdtemp(scratch), nullptr);
    (void)run_program({"sh", "-c", std::string("cd ") + scratch + " && " CMAKE_COMMAND " -E tar xf " + zip}, {});
    for (const char *name : zip_texts) {
        const std::string text = read_file(std::string(scratch) + "/" + zip_top + name);
        ASSERT_FALSE(text.empty()) << name;
        EXPECT_EQ(text.rfind("\xEF\xBB\xBF", 0), 0U) << name << " has no byte order mark: Notepad misreads umlauts";
        EXPECT_EQ(text.back(), '\n') << name;
        for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
            ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << name << ": a line end without CR at byte " << at;
        EXPECT_EQ(text.find("\r\r"), std::string::npos) << name;
    }
    const std::string german = read_file(std::string(scratch) + "/" + zip_top + "LIESMICH.txt");
    for (const char *part : {"harmlos", "Abschiedsfenster", "SmartScreen", "Trotzdem ausführen", "LICENSE.txt"})
        EXPECT_NE(german.find(part), std::string::npos) << part;
    const std::string english = read_file(std::string(scratch) + "/" + zip_top + "README.txt");
    for (const char *part : {"harmless", "farewell", "SmartScreen", "Run anyway", "LICENSE.txt", AUSWEG_VERSION})
        EXPECT_NE(english.find(part), std::string::npos) << part;
    EXPECT_NE(read_file(std::string(scratch) + "/" + zip_top + "LICENSE.txt").find("MIT License\r\n"),
              std::string::npos);
    (void)run_program({"rm", "-rf", scratch}, {});
}

TEST_F(WindowsExe, CarriesItsManifestAndVersion)
{
    const std::string bytes = read_file(exe);
    for (const char *part :
         {"Microsoft.Windows.Common-Controls", "version=\"6.0.0.0\"", "PerMonitorV2", "true/pm", "level=\"asInvoker\"",
          "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
          "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"})
        EXPECT_NE(bytes.find(part), std::string::npos) << part;
    // Version strings are UTF-16.
    const auto utf16 = [](const std::string &ascii) {
        std::string out;
        for (char ch : ascii)
            out += std::string{ch, '\0'};
        return out;
    };
    for (const char *part : {"FileDescription", "ProductName", "ausweg", AUSWEG_VERSION})
        EXPECT_NE(bytes.find(utf16(part)), std::string::npos) << part;
}

TEST_F(WindowsExe, HoldsEveryTextAndCaptionInCodePage1252)
{
    const std::string bytes = read_file(exe);
    for (const dialogs::Dialog &dialog : dialogs::all) {
        EXPECT_NE(bytes.find(dialog.text + '\0'), std::string::npos) << "text of dialog " << dialog.number;
        EXPECT_NE(bytes.find(dialog.caption + '\0'), std::string::npos) << "caption of dialog " << dialog.number;
    }
}

TEST_F(WindowsExe, BuildsToTheSameBytesEveryTime)
{
    const std::string again = read_file(WINDOWS_EXE_AGAIN);
    ASSERT_FALSE(again.empty()) << "no second build at " << WINDOWS_EXE_AGAIN;
    EXPECT_TRUE(read_file(exe) == again) << "two builds from the same source differ";
}

/*** Under Wine ***/

// One traced call: its four arguments as bytes, and what it returned.
struct TracedCall {
    std::string owner;
    std::string text;
    std::string caption;
    unsigned style;
    int result;
};

// Undoes the escapes of Wine's trace strings.
std::string unescape(const std::string &quoted)
{
    std::string out;
    for (size_t i = 0; i < quoted.size(); ++i) {
        if (quoted[i] != '\\' || i + 1 >= quoted.size()) {
            out += quoted[i];
            continue;
        }
        const char kind = quoted[++i];
        if (kind == 'n')
            out += '\n';
        else if (kind == 'r')
            out += '\r';
        else if (kind == 't')
            out += '\t';
        else if (kind == 'x' && i + 2 < quoted.size()) {
            out += static_cast<char>(std::stoi(quoted.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else
            out += kind;
    }
    return out;
}

// The MessageBoxA calls of a relay trace, in order.
std::vector<TracedCall> traced_calls(const std::string &trace)
{
    static const std::regex call(
        R"re(Call user32\.MessageBoxA\(([0-9a-f]+),[0-9a-f]+ "((?:[^"\\]|\\.)*)",[0-9a-f]+ "((?:[^"\\]|\\.)*)",([0-9a-f]+)\))re");
    static const std::regex ret(R"re(Ret  user32\.MessageBoxA\(\) retval=([0-9a-f]+))re");
    std::vector<TracedCall> calls;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, call))
            calls.push_back({match[1], unescape(match[2]), unescape(match[3]),
                             static_cast<unsigned>(std::stoul(match[4], nullptr, 16)), -1});
        else if (std::regex_search(line, match, ret) && !calls.empty())
            calls.back().result = std::stoi(match[1], nullptr, 16);
    }
    return calls;
}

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

    // Runs the program, answers each box as the steps say, and returns the trace.
    std::vector<TracedCall> play(const std::vector<WineStep> &steps, int expected_status)
    {
        SessionOptions options;
        options.program = "/usr/bin/wine";
        options.args = {exe};
        options.terminal = false;
        const std::string prefix = WINE_PREFIX;
        options.env = {display.env(),    "WINEPREFIX=" + prefix, "WINEDEBUG=+relay", "WINEDLLOVERRIDES=mscoree,mshtml=",
                       "HOME=" + prefix, "PATH=/usr/bin:/bin"};
        // The trace is long; a file takes it without holding Wine up.
        options.error_file = std::string(ARTEFACT_DIR) + "/wine-trace-" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
        PtySession session(options);
        std::vector<std::string> answered;
        for (const WineStep &step : steps) {
            const std::string id = display.wait_window(dialogs::number(step.dialog).caption_utf8, answered, 30s);
            if (id.empty()) {
                ADD_FAILURE() << "no box for dialog " << step.dialog << " after " << answered.size() << " boxes";
                return {};
            }
            if (answered.size() == 1 && !screenshot_taken) {
                display.focus(id);
                std::this_thread::sleep_for(200ms);
                display.screenshot(std::string(ARTEFACT_DIR) + "/wine-question.png");
                screenshot_taken = true;
            }
            display.press(id, step.keys);
            answered.push_back(id);
        }
        const std::optional<int> status = session.wait_exit(30s);
        EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == expected_status)
            << "wait status " << status.value_or(-1);
        return traced_calls(read_file(options.error_file));
    }

    // Checks the trace against the dialogs shown, call by call.
    void expect_calls(const std::vector<TracedCall> &calls, const std::vector<WineStep> &steps)
    {
        ASSERT_EQ(calls.size(), steps.size());
        for (size_t i = 0; i < calls.size(); ++i) {
            const dialogs::Dialog &dialog = dialogs::number(steps[i].dialog);
            EXPECT_EQ(calls[i].owner, "00000000") << "call " << i;
            EXPECT_EQ(calls[i].text, dialog.text) << "call " << i;
            EXPECT_EQ(calls[i].caption, dialog.caption) << "call " << i;
            EXPECT_EQ(calls[i].style, dialog.style) << "call " << i;
        }
    }

    XDisplay display;
    bool screenshot_taken = false;
};

std::vector<WineStep> closing(std::vector<std::vector<std::string>> answers)
{
    std::vector<WineStep> steps = {{6, {"Return"}}, {7, {"Return"}}, {8, {"space"}}, {9, {"n"}}};
    for (size_t i = 0; i < 12; ++i)
        steps.push_back({10, answers[i % answers.size()]});
    steps.push_back({11, {"Return"}});
    return steps;
}

std::vector<WineStep> join(std::vector<WineStep> head, const std::vector<WineStep> &tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST_F(UnderWine, ShortestRunCallsMessageBoxAExactly)
{
    const std::vector<WineStep> steps =
        join({{1, {"Return"}}, {2, {"n"}}, {3, {"y"}}}, closing({{"Return"}, {"y"}, {"n"}, {"Tab", "Return"}}));
    const std::vector<TracedCall> calls = play(steps, 1);
    expect_calls(calls, steps);
    ASSERT_EQ(calls.size(), 20U);
    EXPECT_EQ(calls[1].result, 7); // IDNO
    EXPECT_EQ(calls[2].result, 6); // IDYES
    EXPECT_EQ(calls.back().result, 1);
}

TEST_F(UnderWine, EveryKindOfPassCallsMessageBoxAExactly)
{
    const std::vector<WineStep> steps = join({{1, {"space"}},
                                              {2, {"y"}},
                                              {3, {"Return"}},
                                              {5, {"Return"}}, // Yes, Yes
                                              {2, {"Return"}},
                                              {3, {"n"}},
                                              {4, {"Return"}}, // Yes, No
                                              {2, {"Tab", "space"}},
                                              {3, {"n"}},
                                              {4, {"Return"}}, // No, No
                                              {2, {"n"}},
                                              {3, {"y"}}}, // No, Yes
                                             closing({{"y"}}));
    expect_calls(play(steps, 1), steps);
}

} // namespace
