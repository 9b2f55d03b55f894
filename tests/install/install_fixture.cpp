// What the install tests share (install_fixture.h).

#include "install_fixture.h"

#include "desktop_driver.h"
#include "pty_session.h"
#include "terminal_driver.h"
#include "x_display.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

namespace install_fixtures {

using namespace std::chrono_literals;

// Checks installs and packages in two ways: programs are played from start to exit, and the text
// that packaging tools print is parsed and compared with what an install should hold. Most tool
// output comes through shell, which merges errors into the text, so a parser may meet lines that
// are not entries. For modes, packed_entries turns a listing into records and wrong_modes judges
// them by the caller's rules; an empty result means nothing was found wrong.
bool exists(const std::string &path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

bool executable(const std::string &path)
{
    return access(path.c_str(), X_OK) == 0;
}

std::string shell(const std::string &command, int *status)
{
    // The redirection is appended as plain text, so in a pipeline or list it applies to the last
    // command alone. A command with its own >/dev/null needs braces around it, or its errors are
    // discarded too.
    return run_program({"sh", "-c", command + " 2>&1"}, {"LANG=C.UTF-8"}, status);
}

void play_in_terminal(const std::string &program)
{
    SessionOptions options;
    options.program = program;
    PtySession session(options);
    terminal_driver::Boxes boxes(session);
    terminal_driver::play(boxes, terminal_driver::shortest_run());
    // A fatal failure inside play returns only from play, so it has to be checked here before
    // waiting for an exit.
    if (::testing::Test::HasFatalFailure())
        return;
    expect_exit(session, 1);
    EXPECT_EQ(session.error_output(), "");
}

void play_on_desktop(const std::string &program)
{
    // Declared before the session, so the session is destroyed first, while the display still
    // exists.
    XDisplay display;
    ASSERT_TRUE(display.running()) << "Xvfb did not start";
    SessionOptions options;
    options.program = program;
    options.terminal = false;
    options.env = {display.env(), "LANG=C.UTF-8"};
    PtySession session(options);
    std::vector<std::string> answered;
    desktop_driver::play(display, desktop_driver::shortest_run(), answered);
    if (::testing::Test::HasFatalFailure())
        return;
    expect_exit(session, 1, 10s);
    EXPECT_EQ(session.error_output(), "");
}

std::vector<std::string> installed_files(const std::string &libdir)
{
    std::vector<std::string> files = {
        "games/ausweg",
        "share/man/man6/ausweg.6.gz",
        "share/man/de/man6/ausweg.6.gz",
        "share/icons/hicolor/scalable/apps/ausweg.svg",
        "share/doc/ausweg/README.md",
        "share/doc/ausweg/copyright",
        "share/doc/ausweg/changelog.gz",
    };
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        files.push_back("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                        "/apps/ausweg.png");
    for (const char *page : doc_pages)
        files.push_back(std::string("share/doc/ausweg/docs/") + page);
    // The desktop dialogs, and with them the menu entry: a menu entry must never start
    // a program that has nowhere to show its boxes.
    if (DESKTOP_BUILT)
        files.insert(files.end(), {libdir + "/ausweg/ausweg-desktop.so", "share/applications/ausweg.desktop",
                                   "share/metainfo/" APPSTREAM_ID ".metainfo.xml"});
    return files;
}

std::string entry_value(const std::string &entry, const std::string &key)
{
    // The first match wins. Matching from the line's start with the "=" included keeps "Exec" from
    // finding "TryExec=", and "Comment" from finding "Comment[de]=".
    for (const std::string &line : lines_of(entry))
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    return {};
}

std::vector<std::string> closed_folders(const std::string &listing)
{
    std::vector<std::string> closed;
    for (const std::string &line : lines_of(listing))
        if (!line.empty() && line[0] == 'd' && line.rfind("drwxr-xr-x ", 0) != 0)
            closed.push_back(line);
    return closed;
}

std::vector<PackedEntry> packed_entries(const std::string &listing, const std::string &top)
{
    std::vector<PackedEntry> entries;
    for (const std::string &line : lines_of(listing)) {
        std::istringstream fields(line);
        PackedEntry entry;
        std::string date, time, name;
        // Skips lines without five leading fields or with a size that is no number, such as a
        // tool's message.
        if (!(fields >> entry.mode >> entry.owner >> entry.size >> date >> time))
            continue;
        // Takes the rest of the line, so a name with spaces stays whole.
        std::getline(fields >> std::ws, name);
        const size_t arrow = name.find(" -> ");
        if (arrow != std::string::npos) {
            entry.target = name.substr(arrow + 4);
            name.erase(arrow);
        }
        if (name.rfind(top, 0) == 0)
            name.erase(0, top.size());
        while (!name.empty() && name.back() == '/')
            name.pop_back();
        // With top ".", "./usr/games/ausweg" becomes "/usr/games/ausweg", and "./" becomes an
        // empty path, the top folder itself. The slash is added back when `top` ended in one.
        entry.path = name.empty() || name[0] == '/' ? name : "/" + name;
        entries.push_back(entry);
    }
    return entries;
}

namespace {

// True when `path` is one of `rules`, or, unless `exactly`, lies below one that names
// a folder ("…/").
bool matches(const std::string &path, const std::vector<std::string> &rules, bool exactly = false)
{
    // A rule must not be empty, since back() reads its last character. The folder's own path,
    // listed without its slash, does not match its rule.
    for (const std::string &rule : rules)
        if (rule.back() == '/' ? !exactly && path.rfind(rule, 0) == 0 : path == rule)
            return true;
    return false;
}

} // namespace

std::vector<std::string> wrong_modes(const std::vector<PackedEntry> &entries, const PackedModes &modes)
{
    std::vector<std::string> wrong;
    for (const PackedEntry &entry : entries) {
        const bool folder = entry.mode[0] == 'd';
        // A folder below the links' folder is a folder; a link named exactly is a link.
        const bool link = matches(entry.path, modes.links, folder);
        // The first rule that fits decides: link, folder, program, read-only, then plain file. A
        // program below a read-only folder must therefore be -rwxr-xr-x.
        std::string wanted = "-rw-r--r--";
        if (link)
            wanted = "lrwxrwxrwx";
        else if (folder)
            wanted = "drwxr-xr-x";
        else if (matches(entry.path, modes.programs))
            wanted = "-rwxr-xr-x";
        else if (matches(entry.path, modes.read_only))
            wanted = "-r--r--r--";
        if (entry.mode != wanted)
            wrong.push_back(entry.path + " is " + entry.mode + ", not " + wanted);
        if (entry.owner != "root/root")
            wrong.push_back(entry.path + " is " + entry.owner + "'s, not root's");
        if (link && entry.target.empty())
            wrong.push_back(entry.path + " points nowhere");
    }
    // Rules ending in "/" may match nothing, and read_only paths are not required to be present.
    for (const std::vector<std::string> *named : {&modes.programs, &modes.links})
        for (const std::string &path : *named)
            if (path.back() != '/' && std::none_of(entries.begin(), entries.end(),
                                                   [&](const PackedEntry &entry) { return entry.path == path; }))
                wrong.push_back(path + " is missing");
    return wrong;
}

std::string build_id(const std::string &path)
{
    const std::string notes = shell("readelf -n " + path);
    const size_t at = notes.find("Build ID: ");
    // 10 is the length of "Build ID: "; the id runs to the end of that line.
    return at == std::string::npos ? "" : notes.substr(at + 10, notes.find('\n', at) - at - 10);
}

std::string symbol_file(const std::string &id)
{
    // The id's first two digits name the folder: "abcdef" gives "ab/cdef.debug". An id shorter
    // than two characters makes substr(2) throw.
    return "/usr/lib/debug/.build-id/" + id.substr(0, 2) + "/" + id.substr(2) + ".debug";
}

void need_package(bool made, const std::string &path, const char *why)
{
    // Skipping, like a failed assertion, returns only from this function, so a set-up that goes on
    // afterwards must check IsSkipped() and HasFatalFailure() itself.
    if (!made)
        GTEST_SKIP() << why;
    ASSERT_TRUE(exists(path)) << "no package at " << path;
}

} // namespace install_fixtures
