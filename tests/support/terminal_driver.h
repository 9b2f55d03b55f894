// Driving the built program on a pseudo-terminal box by box, as a person would, and
// checking what it leaves behind.
#ifndef AUSWEG_TESTS_TERMINAL_DRIVER_H
#define AUSWEG_TESTS_TERMINAL_DRIVER_H

#include "dialogs.h"
#include "exit_status.h"
#include "pty_session.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <ostream>

#include <string>
#include <vector>

namespace terminal_driver {

inline const std::string enter = "\r";
inline const std::string escape = "\x1b";
inline const std::string tab = "\t";
inline const std::string back_tab = "\x1b[Z";
inline const std::string left = "\x1bOD";
inline const std::string right = "\x1bOC";

// The first line of a dialog's text, as the screen shows it.
inline std::string first_line(int dialog)
{
    const std::string text = dialogs::number(dialog).text_utf8;
    return text.substr(0, text.find('\n'));
}

// Follows a session box by box: each box must be painted afresh on a cleared screen.
class Boxes {
  public:
    explicit Boxes(PtySession &session) : session_(session) {}

    // Waits until box `dialog` is on the screen, drawn after the last one.
    void expect(int dialog)
    {
        const std::string line = first_line(dialog);
        const bool shown = session_.wait_until([&](const Screen &screen) {
            // Drawn whole, and reading keys: arrow keys are sent in keypad mode from now on.
            return screen.clears > clears_ && screen.contains(line) && screen.contains("┘") && screen.keypad;
        });
        ASSERT_TRUE(shown) << "dialog " << dialog << " did not appear; the screen:\n" << session_.screen().dump();
        clears_ = session_.screen().clears;
    }

    // Expects box `dialog`, then answers it with `keys`.
    void answer(int dialog, const std::string &keys)
    {
        expect(dialog);
        session_.type(keys);
    }

    int clears() const { return clears_; }

  private:
    PtySession &session_;
    int clears_ = 0;
};

inline void expect_terminal_restored(PtySession &session)
{
    EXPECT_TRUE(same_modes(session.modes_before, session.modes_now())) << "terminal modes changed";
    const Screen &screen = session.screen();
    EXPECT_FALSE(screen.alternate) << "still on the alternate screen";
    EXPECT_FALSE(screen.cursor_hidden) << "cursor left hidden";
    EXPECT_FALSE(screen.mouse) << "mouse reporting left on";
    EXPECT_FALSE(screen.keypad) << "application keypad left on";
    EXPECT_FALSE(screen.bracketed_paste) << "bracketed paste left on";
    EXPECT_TRUE(screen.unknown.empty()) << "unexpected sequence " << screen.unknown.front();
}

struct Step {
    int dialog;
    std::string keys;
};

// The keys typed on a terminal for a key of the dialog table.
inline std::string typed(const std::string &key)
{
    return key == "enter" ? enter : key == "space" ? " " : key;
}

// A run of the dialog table, with `answers` in turn where the player chooses.
inline std::vector<Step> run(const std::string &name, const std::vector<std::string> &answers = {})
{
    return dialogs::keyed_run<Step>(name, answers, typed);
}

// From the taunting answer to the farewell, the twelve questions answered with
// `answers` in turn.
inline std::vector<Step> closing_steps(const std::vector<std::string> &answers)
{
    return run("closing", answers);
}

using dialogs::join;

// The shortest run: No, then Yes, then the closing run answered with `answers` in turn.
inline std::vector<Step> shortest_run(const std::vector<std::string> &answers = {"y"})
{
    return join(run("opening"), closing_steps(answers));
}

// Plays `steps` box by box.
inline void play(Boxes &boxes, const std::vector<Step> &steps)
{
    for (const Step &step : steps) {
        boxes.answer(step.dialog, step.keys);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// A way to interrupt the program, and the signal that should end it.
struct Interruption {
    const char *name;
    std::function<void(PtySession &)> interrupt;
    int signal;
};

inline void PrintTo(const Interruption &interruption, std::ostream *os)
{
    *os << interruption.name;
}

inline const Interruption interruptions[] = {
    {"CtrlC", [](PtySession &s) { s.type("\x03"); }, SIGINT},
    {"Sigterm", [](PtySession &s) { s.signal(SIGTERM); }, SIGTERM},
    {"Sighup", [](PtySession &s) { s.signal(SIGHUP); }, SIGHUP},
    {"CtrlBackslash", [](PtySession &s) { s.type("\x1c"); }, SIGQUIT},
};

// Every key of the shortest run at once, typed ahead.
inline std::string shortest_run_keys()
{
    std::string keys;
    for (const Step &step : shortest_run())
        keys += step.keys;
    return keys;
}

// True when the cursor stands on the button labelled `face` on the screen.
inline bool cursor_on(const Screen &screen, const std::string &face)
{
    const auto [row, col] = screen.find(face);
    const auto [cursor_row, cursor_col] = screen.cursor();
    return row >= 0 && cursor_row == row && cursor_col >= col && cursor_col < col + static_cast<int>(face.size());
}

// The program in a session of `options`, box 1 answered and box 2 up.
struct AtBoxTwo {
    explicit AtBoxTwo(const SessionOptions &options = {}) : session(options)
    {
        boxes.answer(1, enter);
        boxes.expect(2);
    }

    // Answers box 2 No, box 3 Yes and the closing run, and expects the program to end
    // as it should, with the terminal as it was.
    void finish()
    {
        session.type("n");
        play(boxes, join({{3, "y"}}, closing_steps({"y"})));
        expect_exit(session, 1);
        expect_terminal_restored(session);
    }

    PtySession session;
    Boxes boxes{session};
};

} // namespace terminal_driver

#endif
