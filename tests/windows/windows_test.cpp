// The Windows program: the cross-built .exe file, and the program run under Wine on a
// virtual X display, on several ANSI code pages, with every message box call traced.

#include "desktop_driver.h"
#include "dialogs.h"
#include "exit_status.h"
#include "process.h"
#include "pty_session.h"
#include "utf8.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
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

// The fields of the PE headers that decide where Windows may load the image.
struct PeLayout {
    bool valid = false;
    uint16_t characteristics = 0;
    uint16_t dll_characteristics = 0;
    uint32_t relocations_rva = 0;
    uint32_t relocations_size = 0;
};

uint32_t little_endian(const std::string &bytes, size_t at, size_t size)
{
    uint32_t value = 0;
    for (size_t i = 0; i < size && at + i < bytes.size(); ++i)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

// Reads the COFF header and the PE32+ optional header of an image.
PeLayout pe_layout(const std::string &bytes)
{
    PeLayout layout;
    if (bytes.size() < 0x40 || bytes.compare(0, 2, "MZ") != 0)
        return layout;
    const size_t pe = little_endian(bytes, 0x3c, 4);
    const size_t optional = pe + 24;
    // The data directories follow 112 bytes of the optional header, 8 bytes each.
    const size_t directories = optional + 112;
    const size_t directory_size = 8;
    if (bytes.size() < directories + 6 * directory_size || bytes.compare(pe, 4, std::string("PE\0\0", 4)) != 0 ||
        little_endian(bytes, optional, 2) != 0x20b)
        return layout;
    layout.valid = true;
    layout.characteristics = static_cast<uint16_t>(little_endian(bytes, pe + 22, 2));
    layout.dll_characteristics = static_cast<uint16_t>(little_endian(bytes, optional + 70, 2));
    // Data directory 5 is the base relocation table.
    const size_t relocations = directories + 5 * directory_size;
    layout.relocations_rva = little_endian(bytes, relocations, 4);
    layout.relocations_size = little_endian(bytes, relocations + 4, 4);
    return layout;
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
    EXPECT_EQ(sorted, expected)
        << "the program in the archive's one folder, and only what a Windows user opens beside it";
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

TEST_F(WindowsExe, CarriesItsManifest)
{
    const std::string bytes = read_file(exe);
    for (const char *part :
         {"Microsoft.Windows.Common-Controls", "version=\"6.0.0.0\"", "PerMonitorV2", "true/pm", "level=\"asInvoker\"",
          "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
          "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"})
        EXPECT_NE(bytes.find(part), std::string::npos) << part;
}

// UTF-8 of UTF-16 code units, pairs of surrogates joined; a lone one becomes U+FFFD.
std::string utf8_of(const std::u16string &units)
{
    std::string out;
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t point = units[i];
        if (point >= 0xD800 && point < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000)
            point = 0x10000 + ((point - 0xD800) << 10) + (units[++i] - 0xDC00);
        else if (point >= 0xD800 && point < 0xE000)
            point = 0xFFFD;
        out += ausweg::encode_utf8(point);
    }
    return out;
}

// One node of a version resource (VS_VERSIONINFO, StringFileInfo, a string table, a
// string, VarFileInfo, a Var): its key, its value's bytes, and the nodes it holds.
struct VersionNode {
    std::string key;
    std::string value;
    bool text = false; // the value is UTF-16 text
    std::vector<VersionNode> children;

    // The child keyed `name`, or null.
    const VersionNode *child(const std::string &name) const
    {
        for (const VersionNode &node : children)
            if (node.key == name)
                return &node;
        return nullptr;
    }
};

// Reads the node at `at` of `bytes`, whose fields are aligned to 32 bits from `base`
// and which must end by `end`; nothing when it does not fit there.
std::optional<VersionNode> version_node(const std::string &bytes, size_t base, size_t at, size_t end)
{
    const auto aligned = [base](size_t offset) { return base + ((offset - base + 3) & ~size_t{3}); };
    const size_t length = little_endian(bytes, at, 2);
    if (length < 6 || at + length > end || end > bytes.size())
        return std::nullopt;
    const size_t node_end = at + length;
    VersionNode node;
    node.text = little_endian(bytes, at + 4, 2) == 1;
    // The value's length counts UTF-16 units in a text, bytes otherwise.
    const size_t value_size = static_cast<size_t>(little_endian(bytes, at + 2, 2)) * (node.text ? 2U : 1U);
    std::u16string key;
    size_t offset = at + 6;
    for (; offset + 2 <= node_end && little_endian(bytes, offset, 2) != 0; offset += 2)
        key += static_cast<char16_t>(little_endian(bytes, offset, 2));
    node.key = utf8_of(key);
    offset = aligned(offset + 2);
    if (offset + value_size > node_end)
        return std::nullopt;
    node.value = bytes.substr(offset, value_size);
    for (offset = aligned(offset + value_size); offset < node_end;
         offset = aligned(offset + little_endian(bytes, offset, 2))) {
        std::optional<VersionNode> child = version_node(bytes, base, offset, node_end);
        if (!child)
            return std::nullopt;
        node.children.push_back(std::move(*child));
    }
    return node;
}

// The text of a node whose value is UTF-16, up to its terminating zero, as UTF-8.
std::string text_of(const VersionNode &node)
{
    std::u16string units;
    for (size_t at = 0; at + 2 <= node.value.size() && little_endian(node.value, at, 2) != 0; at += 2)
        units += static_cast<char16_t>(little_endian(node.value, at, 2));
    return utf8_of(units);
}

// The version information Explorer's Details tab shows: the fixed part's version
// numbers, and the German (0407, UTF-16) string table with exactly its fields, the
// copyright holder's as the licence names it.
TEST_F(WindowsExe, VersionInformationNamesTheProgramItsVersionAndItsCopyright)
{
    const std::string bytes = read_file(exe);
    std::string key;
    for (char ch : std::string("VS_VERSION_INFO"))
        key += std::string{ch, '\0'};
    const size_t found = bytes.find(key);
    ASSERT_TRUE(found != std::string::npos && found >= 6) << "no version information";
    const std::optional<VersionNode> info = version_node(bytes, found - 6, found - 6, bytes.size());
    ASSERT_TRUE(info) << "the version information is cut short or malformed";

    // VS_FIXEDFILEINFO: its signature, then the file and the product version, each as
    // two 32-bit halves of major.minor and patch.0.
    ASSERT_GE(info->value.size(), 52U);
    EXPECT_EQ(little_endian(info->value, 0, 4), 0xFEEF04BDU);
    unsigned major = 0, minor = 0, patch = 0;
    char dot = 0;
    std::istringstream version(AUSWEG_VERSION);
    ASSERT_TRUE(version >> major >> dot >> minor >> dot >> patch) << AUSWEG_VERSION;
    for (size_t at : {8, 16}) {
        EXPECT_EQ(little_endian(info->value, at, 4), major << 16 | minor) << "at " << at;
        EXPECT_EQ(little_endian(info->value, at + 4, 4), patch << 16) << "at " << at;
    }

    const VersionNode *strings = info->child("StringFileInfo");
    ASSERT_NE(strings, nullptr);
    const VersionNode *german = strings->child("040704B0");
    ASSERT_NE(german, nullptr) << "no string table for German in UTF-16";
    std::map<std::string, std::string> fields;
    for (const VersionNode &field : german->children) {
        EXPECT_TRUE(field.text) << field.key;
        fields[field.key] = text_of(field);
    }
    const std::map<std::string, std::string> expected = {
        {"FileDescription", "ausweg"},      {"FileVersion", AUSWEG_VERSION},
        {"InternalName", "ausweg"},         {"LegalCopyright", "Copyright (c) " AUSWEG_COPYRIGHT},
        {"OriginalFilename", "ausweg.exe"}, {"ProductName", "ausweg"},
        {"ProductVersion", AUSWEG_VERSION},
    };
    EXPECT_EQ(fields, expected);
    EXPECT_NE(read_file(SOURCE_DIR "/LICENSE").find("\nCopyright (c) " AUSWEG_COPYRIGHT "\n"), std::string::npos)
        << "the holder is not the licence's";

    const VersionNode *languages = info->child("VarFileInfo");
    ASSERT_NE(languages, nullptr);
    const VersionNode *translation = languages->child("Translation");
    ASSERT_NE(translation, nullptr);
    EXPECT_EQ(translation->value, std::string("\x07\x04\xB0\x04", 4)) << "German, UTF-16";
}

// Read back from the .exe: the manifest is resource 1 of its type (RT_MANIFEST, 24),
// the only id Windows reads a program's manifest from; the version block's translation
// names the language and code page of its string table, or Explorer shows none of it.
TEST_F(WindowsExe, KeepsItsManifestAsResourceOneAndATranslationOfItsStringTable)
{
    const std::string rc = run_program({"x86_64-w64-mingw32-windres", "-i", exe, "-O", "rc"}, {});
    EXPECT_TRUE(std::regex_search(rc, std::regex(R"(\n1 24 )"))) << "no manifest of id 1";
    std::smatch table, translation;
    ASSERT_TRUE(std::regex_search(
        rc, table, std::regex(R"re(BLOCK "StringFileInfo"\s*BEGIN\s*BLOCK "([0-9A-Fa-f]{4})([0-9A-Fa-f]{4})")re")))
        << "no string table";
    ASSERT_TRUE(
        std::regex_search(rc, translation, std::regex(R"re(VALUE "Translation", (0x[0-9a-fA-F]+), ([0-9]+))re")))
        << "no translation";
    EXPECT_EQ(std::stoul(translation[1].str(), nullptr, 16), std::stoul(table[1].str(), nullptr, 16)) << "language";
    EXPECT_EQ(std::stoul(translation[2].str()), std::stoul(table[2].str(), nullptr, 16)) << "code page";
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

// Writes `content` to `path`; false when it cannot.
bool write_file(const std::string &path, const std::string &content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    return static_cast<bool>(out);
}

// A changed manifest reaches the .exe in an incremental build, and the build goes back
// to the same bytes when it is changed back. (The second build's tree is used, after its
// bytes have been compared with the first's; it is left as it was.)
TEST_F(WindowsExe, RebuildsItsResourcesWhenTheManifestChanges)
{
    const std::string tree = std::string(WINDOWS_DIR) + "-again";
    const std::string manifest = tree + "/windows/ausweg.manifest";
    const std::string original = read_file(manifest);
    const std::string before = read_file(exe);
    ASSERT_NE(original.find("<description>ausweg</description>"), std::string::npos) << manifest;
    std::string edited = original;
    edited.replace(edited.find("<description>ausweg</description>"), 32, "<description>ausweg, edited</description>");
    ASSERT_TRUE(write_file(manifest, edited));
    int status = -1;
    const std::string log = run_program({CMAKE_COMMAND, "--build", tree}, {}, &status);
    EXPECT_EQ(status, 0) << log;
    EXPECT_NE(read_file(tree + "/ausweg.exe").find("ausweg, edited"), std::string::npos)
        << "the edited manifest did not reach the .exe:\n"
        << log;
    EXPECT_TRUE(write_file(manifest, original));
    const std::string again = run_program({CMAKE_COMMAND, "--build", tree}, {}, &status);
    EXPECT_EQ(status, 0) << again;
    EXPECT_TRUE(read_file(tree + "/ausweg.exe") == before) << "changed back, the .exe differs from the first build";
}

/*** Under Wine ***/

// One traced call: MessageBoxW or MessageBoxA, its four arguments (the texts as UTF-8
// from MessageBoxW, as bytes from MessageBoxA), what it returned, and the ANSI code
// page the program's thread was told last.
struct TracedCall {
    bool wide;
    std::string owner;
    std::string text;
    std::string caption;
    unsigned style;
    int result;
    unsigned code_page;
};

// Undoes the escapes of Wine's trace strings: "\xNN" is a byte of an ANSI string,
// "\NNNN" a UTF-16 unit of a wide one (L"…"), which comes back as UTF-8.
std::string unescape(const std::string &quoted, bool wide)
{
    std::string bytes;
    std::u16string units;
    const auto put = [&](unsigned unit) {
        if (wide)
            units += static_cast<char16_t>(unit);
        else
            bytes += static_cast<char>(unit);
    };
    for (size_t i = 0; i < quoted.size(); ++i) {
        if (quoted[i] != '\\' || i + 1 >= quoted.size()) {
            put(static_cast<unsigned char>(quoted[i]));
            continue;
        }
        const char kind = quoted[++i];
        if (kind == 'n')
            put('\n');
        else if (kind == 'r')
            put('\r');
        else if (kind == 't')
            put('\t');
        else if (!wide && kind == 'x' && i + 2 < quoted.size()) {
            put(static_cast<unsigned>(std::stoul(quoted.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else if (wide && std::isxdigit(static_cast<unsigned char>(kind)) != 0 && i + 3 < quoted.size()) {
            put(static_cast<unsigned>(std::stoul(quoted.substr(i, 4), nullptr, 16)));
            i += 3;
        } else
            put(static_cast<unsigned char>(kind));
    }
    return wide ? utf8_of(units) : bytes;
}

// The message box calls of a relay trace, in order. (Wine cuts a string of more than a
// few hundred characters short, with "..." after it.)
std::vector<TracedCall> traced_calls(const std::string &trace)
{
    static const std::regex call(
        R"re(([0-9a-f]+):Call user32\.MessageBox([AW])\(([0-9a-f]+),[0-9a-f]+ L?"((?:[^"\\]|\\.)*)"(?:\.\.\.)?,[0-9a-f]+ L?"((?:[^"\\]|\\.)*)"(?:\.\.\.)?,([0-9a-f]+)\))re");
    static const std::regex ret(R"re(Ret  user32\.MessageBox[AW]\(\) retval=([0-9a-f]+))re");
    static const std::regex code_page(R"re(([0-9a-f]+):Ret  KERNEL32\.GetACP\(\) retval=([0-9a-f]+))re");
    std::vector<TracedCall> calls;
    std::map<std::string, unsigned> code_pages; // by thread
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, call)) {
            const bool wide = match[2] == "W";
            calls.push_back({wide, match[3], unescape(match[4], wide), unescape(match[5], wide),
                             static_cast<unsigned>(std::stoul(match[6], nullptr, 16)), -1, code_pages[match[1]]});
        } else if (std::regex_search(line, match, ret) && !calls.empty())
            calls.back().result = std::stoi(match[1], nullptr, 16);
        else if (std::regex_search(line, match, code_page))
            code_pages[match[1]] = static_cast<unsigned>(std::stoul(match[2], nullptr, 16));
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
std::vector<WineStep> run(const std::string &name, const std::vector<std::vector<std::string>> &answers = {})
{
    return dialogs::keyed_run<WineStep>(name, answers, desktop_driver::pressed);
}

using dialogs::join;

// A system's ANSI code page, and the Unix locale Wine takes it from.
struct CodePage {
    const char *locale;
    unsigned number;
};

// Western European (in the C locale and a German one), Japanese, Russian, and UTF-8:
// Wine gives a language without an ANSI code page of its own (Hindi) 65001, which is
// what Windows 10 and 11 run on with "UTF-8 for worldwide language support". (Wine
// takes the code page from the Unix locale at every start, over its registry's value.)
const CodePage code_pages[] = {
    {"C", 1252}, {"de_DE.UTF-8", 1252}, {"ja_JP.UTF-8", 932}, {"ru_RU.UTF-8", 1251}, {"hi_IN.UTF-8", 65001},
};

void PrintTo(const CodePage &code_page, std::ostream *out)
{
    *out << code_page.number << " (" << code_page.locale << ")";
}

std::string locale_name(const ::testing::TestParamInfo<CodePage> &info)
{
    std::string name = info.param.locale;
    return name.substr(0, name.find('.'));
}

class UnderWineOnCodePage : public UnderWine, public ::testing::WithParamInterface<CodePage> {};

TEST_P(UnderWineOnCodePage, ShortestRunShowsEveryTextAsWritten)
{
    const std::vector<WineStep> steps =
        join(run("opening"), run("closing", {{"Return"}, {"y"}, {"n"}, {"Tab", "Return"}}));
    const std::vector<TracedCall> calls = play(steps, 1, GetParam().locale);
    expect_calls(calls, steps, GetParam().number);
    ASSERT_EQ(calls.size(), 20U);
    EXPECT_EQ(calls[1].result, 7); // IDNO
    EXPECT_EQ(calls[2].result, 6); // IDYES
    EXPECT_EQ(calls.back().result, 1);
}

INSTANTIATE_TEST_SUITE_P(Locales, UnderWineOnCodePage, ::testing::ValuesIn(code_pages), locale_name);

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
                                             run("closing", {{"y"}}));
    expect_calls(play(steps, 1), steps);
}

// A text of so many bytes, shown on a code page.
struct LongText {
    CodePage code_page;
    size_t bytes;
};

// Texts that fit the box's stack buffer and texts far longer (a buffer under a page holds
// at most 2048 UTF-16 units), on both routes. (On 1252 the bytes go to MessageBoxA as
// they are, and Wine's shows at most 32766 of them, one UNICODE_STRING's worth.)
const LongText long_texts[] = {
    {{"C", 1252}, 100},          {{"C", 1252}, 5000},          {{"C", 1252}, 32766},
    {{"ja_JP.UTF-8", 932}, 100}, {{"ja_JP.UTF-8", 932}, 5000}, {{"ja_JP.UTF-8", 932}, 100000},
};

void PrintTo(const LongText &text, std::ostream *out)
{
    *out << text.bytes << " bytes on ";
    PrintTo(text.code_page, out);
}

std::string long_text_name(const ::testing::TestParamInfo<LongText> &info)
{
    const std::string locale = info.param.code_page.locale;
    return locale.substr(0, locale.find('.')) + "_" + std::to_string(info.param.bytes);
}

class LongTextUnderWine : public UnderWine, public ::testing::WithParamInterface<LongText> {};

// The box's own text is read back by the program that shows it (programs/
// long_text_box.cpp), which ends with the box's result only when it held the whole text.
TEST_P(LongTextUnderWine, BoxHoldsTheWholeText)
{
    const LongText &text = GetParam();
    const SessionOptions options = wine({LONG_TEXT_BOX, std::to_string(text.bytes)}, text.code_page.locale);
    PtySession session(options);
    EXPECT_EQ(ending(session.wait_exit(60s)), exited(1)) << "2: the box held another text; 3: no box came up";
    const std::vector<TracedCall> calls = traced_calls(read_file(options.error_file));
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_EQ(calls[0].code_page, text.code_page.number);
    EXPECT_EQ(calls[0].wide, text.code_page.number != 1252);
    EXPECT_EQ(calls[0].result, 1);
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongTextUnderWine, ::testing::ValuesIn(long_texts), long_text_name);

} // namespace
