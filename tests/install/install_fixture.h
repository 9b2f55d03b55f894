// What the install tests share: where the installs and packages are, running a shell
// command, playing an installed program, and what an install puts where.
#ifndef AUSWEG_TESTS_INSTALL_FIXTURE_H
#define AUSWEG_TESTS_INSTALL_FIXTURE_H

#include "process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace install_fixtures {

inline const std::string staging = STAGING_DIR;
inline const std::string packages = PACKAGE_DIR;
inline const std::string deb = packages + "/ausweg_" AUSWEG_VERSION "_" DEB_ARCH ".deb";

// True when `path` exists.
bool exists(const std::string &path);

// True when `path` may be run.
bool executable(const std::string &path);

// Runs a shell command; its standard output and error together, and its exit code.
std::string shell(const std::string &command, int *status = nullptr);

// Plays the shortest run in a terminal with the program at `program`.
void play_in_terminal(const std::string &program);

// Plays the shortest run on a virtual display, with no terminal to fall back on.
void play_on_desktop(const std::string &program);

// The users' pages and their pictures, installed below the README as they lie beside
// it in the source, so that its links hold.
inline const char *const doc_pages[] = {"benchmarks.md", "desktop.md",  "install.md",      "terminal.md",
                                        "web.md",        "windows.md",  "desktop-box.png", "terminal-box.png",
                                        "web-box.png",   "wine-box.png"};

// What an install puts where, below its prefix.
std::vector<std::string> installed_files(const std::string &libdir);

// The value of a key of the desktop entry's group; empty when it has none.
std::string entry_value(const std::string &entry, const std::string &key);

// The folders a listing of a package (tar tv, dpkg-deb -c, rpm -qlv) holds whose mode
// is not drwxr-xr-x.
std::vector<std::string> closed_folders(const std::string &listing);

// An entry of a package's listing in the form of tar tv and dpkg-deb -c
// ("-rwxr-xr-x root/root 100592 2027-01-05 05:59 ./usr/games/ausweg").
struct PackedEntry {
    std::string mode;   // as ls shows it: "drwxr-xr-x", "lrwxrwxrwx"
    std::string owner;  // "root/root"
    long size = 0;      // as listed: 0 for a link
    std::string path;   // below the package's top, from "/", without a folder's "/"
    std::string target; // a link's; empty for anything else
};

// The entries of such a listing, their paths with `top` (".", the .tar.gz's folder)
// taken off.
std::vector<PackedEntry> packed_entries(const std::string &listing, const std::string &top);

// The modes a package's entries must have: the `links` lrwxrwxrwx, every folder
// drwxr-xr-x, the programs -rwxr-xr-x, every other file -rw-r--r--, or -r--r--r--
// below a folder of `read_only` (rpm's symbol files). A path that ends in "/" stands
// for everything below that folder (for `links`, everything there but folders).
struct PackedModes {
    std::vector<std::string> programs;
    std::vector<std::string> links;
    std::vector<std::string> read_only;
};

// What is wrong with the entries' modes and owners, one line each: an entry not
// root's, a mode other than its rule's, a link where none is listed, and a program or
// link named exactly that the package lacks. Empty when all is well.
std::vector<std::string> wrong_modes(const std::vector<PackedEntry> &entries, const PackedModes &modes);

// The build id of an ELF file, as readelf shows it, or "".
std::string build_id(const std::string &path);

// Where a debug package puts the symbols of the binary with build id ID.
std::string symbol_file(const std::string &id);

// In a fixture's set-up: skips the test where the build makes no package (`why` says
// what it needs), and stops it where the package `path` it makes is missing.
void need_package(bool made, const std::string &path, const char *why);

// The Debian package is made only with the desktop dialogs, which its menu entry needs.
class DebianPackage : public ::testing::Test {
  protected:
    void SetUp() override
    {
        need_package(DESKTOP_BUILT, deb,
                     "no Debian package without the desktop dialogs: needs GTK 3 (scripts/install-deps desktop)");
    }
};

} // namespace install_fixtures

#endif
