// The terminal boxes inside tmux, a real terminal multiplexer, on a server of the
// test's own: pastes as tmux makes them, and as typed ahead of a box.

#include "process.h"
#include "terminal_driver.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using terminal_driver::first_line;

// A tmux server on a socket in a directory of its own, with the program in its one pane.
class Tmux {
  public:
    Tmux()
    {
        char dir[] = "/tmp/ausweg-tmux-XXXXXX";
        if (mkdtemp(dir) == nullptr)
            return;
        dir_ = dir;
        // The pane stays after the program ends, so that its exit status can be read.
        const std::string conf = dir_ + "/tmux.conf";
        run_program({"sh", "-c", "echo 'set -g remain-on-exit on' > \"$0\"", conf}, {});
        run_program(tmux({"-f", conf, "new-session", "-d", "-x", "80", "-y", "24", AUSWEG_BINARY}), env(), &started_);
    }

    ~Tmux()
    {
        if (dir_.empty())
            return;
        run_program(tmux({"kill-server"}), env());
        for (const char *file : {"/sock", "/tmux.conf"})
            (void)unlink((dir_ + file).c_str());
        (void)rmdir(dir_.c_str());
    }

    Tmux(const Tmux &) = delete;
    Tmux &operator=(const Tmux &) = delete;

    bool running() const { return !dir_.empty() && started_ == 0; }

    // What the pane shows now.
    std::string screen() const { return run_program(tmux({"capture-pane", "-p"}), env()); }

    // Waits until the pane shows `text`.
    bool wait_for(const std::string &text) const
    {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (screen().find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    // Types `keys` as they are, byte for byte.
    void type(const std::string &keys) const { run_program(tmux({"send-keys", "-l", keys}), env()); }

    // Pastes `text` as tmux does, bracketed when the program asked for it.
    void paste(const std::string &text) const
    {
        run_program(tmux({"set-buffer", "-b", "ausweg", text}), env());
        run_program(tmux({"paste-buffer", "-p", "-d", "-b", "ausweg"}), env());
    }

  private:
    // A tmux command line on this server.
    std::vector<std::string> tmux(std::vector<std::string> args) const
    {
        args.insert(args.begin(), {"tmux", "-u", "-S", dir_ + "/sock"});
        return args;
    }

    static std::vector<std::string> env() { return {"LANG=C.UTF-8", "HOME=/nonexistent"}; }

    std::string dir_;
    int started_ = -1;
};

// Starts the run in `tmux` and acknowledges the first box, up to the first question.
void reach_the_first_question(const Tmux &tmux)
{
    ASSERT_TRUE(tmux.running()) << "tmux did not start";
    ASSERT_TRUE(tmux.wait_for(first_line(1))) << tmux.screen();
    tmux.type("\r");
    ASSERT_TRUE(tmux.wait_for(first_line(2))) << tmux.screen();
}

// After a paste: the first question is still up, and the key typed next answers it.
void expect_the_question_answered_only_by_the_key_after(const Tmux &tmux)
{
    std::this_thread::sleep_for(300ms);
    EXPECT_NE(tmux.screen().find(first_line(2)), std::string::npos) << "the paste answered the question:\n"
                                                                    << tmux.screen();
    tmux.type("n");
    EXPECT_TRUE(tmux.wait_for(first_line(3))) << tmux.screen();
}

// The question of dialog 2, answered with a paste in one of two ways.
struct Paste {
    const char *name;
    bool typed; // sent with the brackets as keys, rather than pasted by tmux
    std::string text;
};

void PrintTo(const Paste &paste, std::ostream *os)
{
    *os << paste.name;
}

class TmuxPastes : public ::testing::TestWithParam<Paste> {};

TEST_P(TmuxPastes, DoNothingToAQuestionAndTheKeysAfterThemAnswerIt)
{
    if (!have_program("tmux"))
        GTEST_SKIP() << "needs tmux";
    Tmux tmux;
    ASSERT_NO_FATAL_FAILURE(reach_the_first_question(tmux));
    if (GetParam().typed)
        tmux.type("\x1b[200~" + GetParam().text + "\x1b[201~");
    else
        tmux.paste(GetParam().text);
    expect_the_question_answered_only_by_the_key_after(tmux);
}

const Paste tmux_pastes[] = {
    {"YesPleaseTyped", true, "yes please"},
    {"YesPleasePasted", false, "yes please"},
    {"NoAndEnterPasted", false, "n\r"},
    // Yes, Yes and then an OK box that y does not close: not the question again.
    {"TenKiBPasted", false, std::string(size_t{10} * 1024, 'y')},
};

INSTANTIATE_TEST_SUITE_P(Tmux, TmuxPastes, ::testing::ValuesIn(tmux_pastes),
                         [](const ::testing::TestParamInfo<Paste> &info) { return info.param.name; });

TEST(Tmux, APasteCutOffBeforeItsEndIsGivenUpAndWhatFollowsIsKeys)
{
    if (!have_program("tmux"))
        GTEST_SKIP() << "needs tmux";
    Tmux tmux;
    ASSERT_NO_FATAL_FAILURE(reach_the_first_question(tmux));
    tmux.type("\x1b[200~yes");
    expect_the_question_answered_only_by_the_key_after(tmux);
}

} // namespace
