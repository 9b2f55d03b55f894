// The desktop module as the program loads it: a module that cannot be used is named on
// stderr with the loader's reason, and the program falls back as without a display.

#include "exit_status.h"
#include "process.h"
#include "pty_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A copy of the program alone in a folder of its own, with `module` (the bytes of a
// file, or nothing) where the install puts the module relative to the program.
class LonelyProgram {
  public:
    explicit LonelyProgram(const std::string &module)
    {
        char pattern[] = "/tmp/ausweg-loader-XXXXXX";
        root_ = mkdtemp(pattern);
        fs::create_directories(root_ + "/games");
        program_ = root_ + "/games/ausweg";
        fs::copy_file(AUSWEG_BINARY, program_);
        module_ = root_ + "/games/" MODULE_FROM_PROGRAM;
        if (!module.empty()) {
            fs::create_directories(fs::path(module_).parent_path());
            std::ofstream(module_, std::ios::binary) << module;
        }
    }
    ~LonelyProgram() { fs::remove_all(root_); }
    LonelyProgram(const LonelyProgram &) = delete;
    LonelyProgram &operator=(const LonelyProgram &) = delete;

    const std::string &program() const { return program_; }
    const std::string &module() const { return module_; }

  private:
    std::string root_;
    std::string program_;
    std::string module_;
};

TEST(DesktopLoader, NamesTheModuleItCannotLoadThenFallsBack)
{
    const struct {
        const char *name;
        std::string module;
        const char *reason;
    } cases[] = {
        {"missing", "", "cannot open shared object file: No such file or directory"},
        {"not a library", std::string(100, 'x'), "invalid ELF header"},
        {"without the entry points", read_file(NO_ENTRY_POINTS), "undefined symbol: ausweg_desktop_"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const LonelyProgram lonely(c.module);
        SessionOptions options;
        options.program = lonely.program();
        options.terminal = false;
        // A display is named, so the module is wanted; it is never reached.
        options.env = {"DISPLAY=:99999", "LANG=C.UTF-8"};
        PtySession session(options);
        expect_exit(session, 0, 5s);
        const std::string lines = session.error_output();
        const std::string first = "ausweg: cannot load the desktop module: " + lonely.module() + ": ";
        EXPECT_EQ(lines.rfind(first, 0), 0U) << lines;
        const std::string::size_type end = lines.find('\n');
        ASSERT_NE(end, std::string::npos) << lines;
        EXPECT_NE(lines.substr(first.size(), end - first.size()).find(c.reason), std::string::npos) << lines;
        EXPECT_EQ(lines.substr(end + 1), "ausweg: cannot show a message box: no terminal or display\n");
    }
}

TEST(DesktopLoader, SaysWhichDisplayItCouldNotOpenWhereNoTerminalIsEither)
{
    const struct {
        std::vector<std::string> env;
        const char *line;
    } cases[] = {
        {{"DISPLAY=:99999"}, "ausweg: cannot show a message box: cannot open display :99999\n"},
        {{"WAYLAND_DISPLAY=ausweg-none"}, "ausweg: cannot show a message box: cannot open display ausweg-none\n"},
        {{"WAYLAND_DISPLAY=ausweg-none", "DISPLAY=:99999"},
         "ausweg: cannot show a message box: cannot open display ausweg-none or :99999\n"},
    };
    char runtime[] = "/tmp/ausweg-runtime-XXXXXX";
    ASSERT_NE(mkdtemp(runtime), nullptr);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        SessionOptions options;
        options.terminal = false;
        options.env = c.env;
        options.env.insert(options.env.end(), {"LANG=C.UTF-8", std::string("XDG_RUNTIME_DIR=") + runtime});
        PtySession session(options);
        expect_exit(session, 0, 5s);
        EXPECT_EQ(session.error_output(), c.line);
    }
    fs::remove_all(runtime);
}

} // namespace
