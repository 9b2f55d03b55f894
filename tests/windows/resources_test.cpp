// The .exe's resources (windows/ausweg.rc.in, windows/ausweg.manifest): its icon, its
// manifest, its version information and string table, and an incremental build that
// follows a changed manifest.

#include "pe_image.h"
#include "version_resource.h"
#include "windows_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>

namespace {

using namespace std::chrono_literals;
using namespace windows_fixtures;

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

TEST_F(WindowsExe, CarriesItsManifest)
{
    const std::string bytes = read_file(exe);
    for (const char *part :
         {"Microsoft.Windows.Common-Controls", "version=\"6.0.0.0\"", "PerMonitorV2", "true/pm", "level=\"asInvoker\"",
          "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
          "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"})
        EXPECT_NE(bytes.find(part), std::string::npos) << part;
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

} // namespace
