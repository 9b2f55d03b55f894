// The line-by-line boxes, for terminals that cannot address the cursor
// (platform/terminal/plain_box.cpp): each box its caption, its text and a prompt,
// answered by a line; when they are used; the end of input; the labels and letters of
// each language.

#include "dialogs.h"
#include "languages.h"
#include "pty_session.h"
#include "terminal_driver.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

using namespace terminal_driver;
using namespace language_table;

// Follows the line-by-line form: each box is its caption, its text and a prompt.
class Prompts {
  public:
    explicit Prompts(PtySession &session) : session_(session) {}

    // Waits for box `dialog`, exactly as the plain form writes it, then types `line`.
    void answer(int dialog, const std::string &line)
    {
        ASSERT_TRUE(next(block(dialog))) << "dialog " << dialog << " did not appear:\n" << unread();
        session_.type(line + "\n");
    }

    // Waits for box `dialog`, then ends the input (Ctrl-D).
    void end_input(int dialog)
    {
        ASSERT_TRUE(next(block(dialog))) << "dialog " << dialog << " did not appear:\n" << unread();
        session_.type("\x04");
    }

    // Waits for the prompt to be asked again after an answer it does not take.
    void asked_again(int dialog, const std::string &line)
    {
        ASSERT_TRUE(next(prompt(dialog))) << "dialog " << dialog << " was not asked again:\n" << unread();
        session_.type(line + "\n");
    }

  private:
    static std::string prompt(int dialog) { return dialogs::number(dialog).yes_no ? "[Yes]/No? " : "[OK] "; }

    // The whole box: caption, icon mark and text, and the prompt.
    static std::string block(int dialog)
    {
        const dialogs::Dialog &d = dialogs::number(dialog);
        const std::string mark = d.icon == "information" ? "(i) "
                                 : d.icon == "warning"   ? "/!\\ "
                                 : d.icon == "question"  ? "(?) "
                                                         : "(X) ";
        std::string text = d.text_utf8;
        for (size_t pos = 0; (pos = text.find('\n', pos)) != std::string::npos; pos += 6)
            text.replace(pos, 1, "\r\n    "); // the terminal turns LF into CR LF
        return std::string("\r\n") + d.caption_utf8 + "\r\n" + mark + text + "\r\n" + prompt(dialog);
    }

    // Waits for `text` in what the program wrote since the last match, and moves past it.
    bool next(const std::string &text)
    {
        return session_.wait_until([&](const Screen &) {
            const size_t at = session_.output().find(text, seen_);
            if (at == std::string::npos)
                return false;
            seen_ = at + text.size();
            return true;
        });
    }

    std::string unread() const { return session_.output().substr(seen_); }

    PtySession &session_;
    size_t seen_ = 0;
};

TEST(PlainTerminal, PlaysTheShortestRunLineByLine)
{
    SessionOptions options;
    options.env = {"TERM=dumb", "LANG=C.UTF-8"};
    PtySession session(options);
    Prompts prompts(session);
    prompts.answer(1, "");
    prompts.answer(2, "maybe");
    prompts.asked_again(2, "n");
    prompts.answer(3, ""); // Enter: the default, Yes
    for (int dialog : {6, 7, 8})
        prompts.answer(dialog, "");
    prompts.answer(9, "nein");
    for (int i = 0; i < 12; ++i)
        prompts.answer(10, i % 2 == 0 ? "y" : "n");
    prompts.answer(11, "ok");
    expect_exit(session, 1);
    EXPECT_TRUE(same_modes(session.modes_before, session.modes_now()));
    EXPECT_EQ(session.error_output(), "");
}

TEST(PlainTerminal, IsUsedWhenTermIsUnsetOrUnknown)
{
    for (const char *term : {"", "TERM=no-such-terminal", "TERM=dumb"}) {
        SessionOptions options;
        options.env = {"LANG=C.UTF-8"};
        if (*term != '\0')
            options.env.emplace_back(term);
        PtySession session(options);
        Prompts prompts(session);
        prompts.answer(1, "");
        prompts.answer(2, "");
        EXPECT_EQ(session.error_output(), "") << term;
    }
}

TEST(PlainTerminal, EndOfInputAcknowledgesAnOkBoxAndAsksAQuestionAgain)
{
    SessionOptions options;
    options.env = {"TERM=dumb", "LANG=C.UTF-8"};
    PtySession session(options);
    Prompts prompts(session);
    prompts.end_input(1); // Ctrl-D on an OK box: OK
    prompts.end_input(2); // on a question: the question again, on a line of its own
    prompts.asked_again(2, "n");
    prompts.end_input(3);
    prompts.asked_again(3, "y");
    prompts.answer(6, "");
    EXPECT_EQ(session.output().find("? [Yes]"), std::string::npos) << "a prompt asked again on the same line";
    session.signal(SIGTERM);
    session.wait_exit();
}

// The same line by line: the labels in the prompt, a letter or a label as the answer.
TEST_P(Languages, PromptsShowTheLabelsAndTakeTheLettersAndWords)
{
    const Language &language = GetParam();
    SessionOptions options;
    options.env = environment(language, "TERM=dumb");
    PtySession session(options);
    const std::string prompt = std::string("[") + language.yes + "]/" + language.no + "? ";
    size_t seen = 0;
    const auto next = [&](const std::string &text) {
        return session.wait_until([&](const Screen &) {
            const size_t at = session.output().find(text, seen);
            if (at != std::string::npos)
                seen = at + text.size();
            return at != std::string::npos;
        });
    };
    ASSERT_TRUE(next("[OK] ")) << session.output();
    session.type("\n");
    ASSERT_TRUE(next(prompt)) << session.output();
    session.type(std::string(language.dead_key) + "\n");
    ASSERT_TRUE(next(prompt)) << "a dead letter was taken:\n" << session.output();
    session.type(std::string(language.no_key) + "\n");
    ASSERT_TRUE(next(prompt)) << session.output();
    session.type(std::string(language.yes) + "\n"); // the label itself answers
    ASSERT_TRUE(next("mit bösem Gelächter untermalte Aussage.")) << session.output();
    session.signal(SIGTERM);
    session.wait_exit();
}

INSTANTIATE_TEST_SUITE_P(Terminal, Languages, ::testing::ValuesIn(languages),
                         [](const ::testing::TestParamInfo<Language> &info) { return info.param.name; });

} // namespace
