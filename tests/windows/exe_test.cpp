// The Windows program's .exe as built: a GUI program that imports only what it calls,
// loads anywhere, fits its budget, holds the program's texts as written, and builds to
// the same bytes every time.

#include "pe_image.h"
#include "windows_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

using namespace std::chrono_literals;
using namespace windows_fixtures;

TEST_F(WindowsExe, IsAWindowsGuiProgram)
{
    EXPECT_NE(objdump_headers().find("Subsystem\t\t00000002\t(Windows GUI)"), std::string::npos);
}

// The functions each DLL's part of objdump's import table lists, by DLL name.
std::map<std::string, std::set<std::string>> imports(const std::string &headers)
{
    std::map<std::string, std::set<std::string>> found;
    static const std::regex dll(R"(^\s*DLL Name: (\S+))");
    static const std::regex function(R"(^\s*[0-9a-f]+\s+[0-9]+\s+(\w+)$)");
    std::string current;
    std::istringstream lines(headers.substr(0, headers.find("The Function Table")));
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, dll))
            current = match[1];
        else if (!current.empty() && std::regex_search(line, match, function))
            found[current].insert(match[1]);
    }
    return found;
}

// Exactly the system's two DLLs, and from them only what the start-up and the boxes
// call (the boxes: the code page, the conversion to UTF-16, and the heap for a long
// text): a build that pulls in the C runtime, or anything else, shows here.
TEST_F(WindowsExe, ImportsOnlyWhatTheStartUpAndTheBoxesCall)
{
    const std::map<std::string, std::set<std::string>> expected = {
        {"KERNEL32.dll",
         {"ExitProcess", "GetACP", "GetCommandLineA", "GetModuleHandleA", "GetProcessHeap", "GetStartupInfoA",
          "HeapAlloc", "HeapFree", "MultiByteToWideChar"}},
        {"USER32.dll", {"MessageBoxA", "MessageBoxW"}},
    };
    EXPECT_EQ(imports(objdump_headers()), expected);
}

// Windows moves the image only when it may (DYNAMIC_BASE, anywhere in 64 bits with
// HIGH_ENTROPY_VA) and can (a base relocation table, relocations not stripped); its
// data is never executed (NX_COMPAT); it needs no terminal server shims
// (TERMINAL_SERVER_AWARE).
TEST_F(WindowsExe, CanBeLoadedAtARandomBaseWithDataNeverExecutedAndIsTerminalServerAware)
{
    const PeLayout layout = pe_layout(read_file(exe));
    ASSERT_TRUE(layout.valid) << "not a PE32+ image";
    EXPECT_EQ(layout.characteristics & 0x0001, 0) << "IMAGE_FILE_RELOCS_STRIPPED";
    EXPECT_EQ(layout.dll_characteristics & 0x0020, 0x0020) << "no HIGH_ENTROPY_VA";
    EXPECT_EQ(layout.dll_characteristics & 0x0040, 0x0040) << "no DYNAMIC_BASE";
    EXPECT_EQ(layout.dll_characteristics & 0x0100, 0x0100) << "no NX_COMPAT";
    EXPECT_EQ(layout.dll_characteristics & 0x8000, 0x8000) << "no TERMINAL_SERVER_AWARE";
    EXPECT_NE(layout.relocations_rva, 0U) << "no base relocation directory";
    // One block: its 8-byte header and at least one entry.
    EXPECT_GE(layout.relocations_size, 10U);
}

TEST_F(WindowsExe, FitsTheSizeBudget)
{
    struct stat info {};
    ASSERT_EQ(stat(exe.c_str(), &info), 0);
    EXPECT_LE(info.st_size, EXE_BUDGET);
}

TEST_F(WindowsExe, HoldsEveryTextAndCaptionInCodePage1252)
{
    const std::string bytes = read_file(exe);
    for (const dialogs::Dialog &dialog : dialogs::all()) {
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

} // namespace
