// The line-by-line boxes, for terminals that cannot address the cursor
// (platform/terminal/plain_box.cpp): each box its caption, its text and a prompt,
// answered by a line; when they are used; the end of input; the labels and letters of
// each language; as a person uses them: stopped and continued (Ctrl-Z, fg), answered
// with something they do not take, and an OK box answered with yes.

#include "dialogs.h"
#include "exit_status.h"
#include "languages.h"
#include "pty_session.h"
#include "terminal_driver.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace terminal_driver;
using namespace language_table;

// Box `dialog` exactly as the line-by-line mode writes it: its caption, its icon mark
// and text, and then `prompt`.
std::string written_box(int dialog, const std::string &prompt)
{
    const dialogs::Dialog &d = dialogs::number(dialog);
    const std::string mark = d.icon == "information" ? "(i) "
                             : d.icon == "warning"   ? "/!\\ "
                             : d.icon == "question"  ? "(?) "
                                                     : "(X) ";
    std::string text = d.text_utf8;
    for (size_t pos = 0; (pos = text.find('\n', pos)) != std::string::npos; pos += 6)
        text.replace(pos, 1, "\r\n    "); // the terminal turns LF into CR LF
    return std::string("\r\n") + d.caption_utf8 + "\r\n" + mark + text + "\r\n" + prompt;
}

// Follows what the program writes line by line, from one expected piece to the next:
// each box its caption, its text and a prompt, whose question asks `question_prompt`.
class Lines {
  public:
    Lines(PtySession &session, std::string question_prompt)
        : session_(session), question_prompt_(std::move(question_prompt))
    {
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

    // The prompt of box `dialog`.
    std::string prompt(int dialog) const { return dialogs::number(dialog).yes_no ? question_prompt_ : "[OK] "; }

    // The whole box `dialog`, exactly as it is written: caption, icon mark and text, and
    // the prompt.
    std::string block(int dialog) const { return written_box(dialog, prompt(dialog)); }

    // Where the next match is looked for, in the whole output.
    size_t seen() const { return seen_; }
    std::string unread() const { return session_.output().substr(seen_); }

  private:
    PtySession &session_;
    std::string question_prompt_;
    size_t seen_ = 0;
};

// Plays the line-by-line form in English: answers each box as it appears.
class Prompts {
  public:
    explicit Prompts(PtySession &session) : session_(session), lines_(session, "[Yes]/No? ") {}

    // Waits for box `dialog`, exactly as the plain form writes it, then types `line`.
    void answer(int dialog, const std::string &line)
    {
        ASSERT_TRUE(lines_.next(lines_.block(dialog))) << "dialog " << dialog << " did not appear:\n"
                                                       << lines_.unread();
        session_.type(line + "\n");
    }

    // Waits for box `dialog`, then ends the input (Ctrl-D).
    void end_input(int dialog)
    {
        ASSERT_TRUE(lines_.next(lines_.block(dialog))) << "dialog " << dialog << " did not appear:\n"
                                                       << lines_.unread();
        session_.type("\x04");
    }

    // Waits for the prompt to be asked again after an answer it does not take.
    void asked_again(int dialog, const std::string &line)
    {
        ASSERT_TRUE(lines_.next(lines_.prompt(dialog))) << "dialog " << dialog << " was not asked again:\n"
                                                        << lines_.unread();
        session_.type(line + "\n");
    }

  private:
    PtySession &session_;
    Lines lines_;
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

/*** As a person uses them ***/

namespace {
namespace as_used {

using namespace std::chrono_literals;

// A language the boxes are shown in, and its prompt of a question.
struct Language {
    const char *name;
    const char *lang;
    const char *question_prompt;
};

void PrintTo(const Language &language, std::ostream *os)
{
    *os << language.name;
}

const Language english{"English", "LANG=C.UTF-8", "[Yes]/No? "};
const Language german{"German", "LANG=de_DE.UTF-8", "[Ja]/Nein? "};

// A line-by-line session (TERM=dumb) in `language`, in the locales the tests build.
SessionOptions plain_options(const Language &language)
{
    SessionOptions options;
    options.env = {"TERM=dumb", language.lang, std::string("LOCPATH=") + TEST_LOCPATH};
    return options;
}

// Stops the program and continues it, as Ctrl-Z and fg do.
void stop_and_continue(PtySession &session)
{
    session.signal(SIGSTOP);
    session.idle(100ms);
    session.signal(SIGCONT);
}

/*** Stopped and continued ***/

class Continued : public ::testing::TestWithParam<Language> {};

// After fg the shell has written its own lines over the box: the whole box comes back,
// without its bell, each time, and still takes its answer.
TEST_P(Continued, ShowsTheWholeBoxAgain)
{
    PtySession session(plain_options(GetParam()));
    Lines lines(session, GetParam().question_prompt);
    ASSERT_TRUE(lines.next("\a" + lines.block(1))) << lines.unread();
    for (int time = 1; time <= 2; ++time) {
        const size_t before = lines.seen();
        stop_and_continue(session);
        ASSERT_TRUE(lines.next(lines.block(1))) << "not shown again after being continued, time " << time << ":\n"
                                                << lines.unread();
        EXPECT_EQ(session.output().find('\a', before), std::string::npos) << "the bell rang again";
    }
    session.type("\n");
    ASSERT_TRUE(lines.next(lines.block(2))) << lines.unread();
    stop_and_continue(session);
    ASSERT_TRUE(lines.next(lines.block(2))) << "the question not shown again:\n" << lines.unread();
    session.type("n\n");
    ASSERT_TRUE(lines.next(lines.block(3))) << lines.unread();
    session.signal(SIGTERM);
    session.wait_exit();
}

INSTANTIATE_TEST_SUITE_P(PlainBox, Continued, ::testing::Values(english, german),
                         [](const ::testing::TestParamInfo<Language> &info) { return info.param.name; });

/*** Answers the box does not take ***/

struct Refused {
    const char *name;
    const Language &language;
    int dialog;         // 1, an OK box, or 2, a question
    std::string typed;  // what is typed at its prompt
    const char *hint;   // the line said before the prompt comes again
    std::string answer; // an answer it takes, after that
};

void PrintTo(const Refused &c, std::ostream *os)
{
    *os << c.name;
}

class NotTaken : public ::testing::TestWithParam<Refused> {};

// One line that says what the box takes, built from its own answers, then the prompt
// again; the box still takes a right answer after it.
TEST_P(NotTaken, SaysWhatTheBoxTakesAndAsksAgain)
{
    const Refused &c = GetParam();
    PtySession session(plain_options(c.language));
    Lines lines(session, c.language.question_prompt);
    if (c.dialog == 2) {
        ASSERT_TRUE(lines.next(lines.block(1))) << lines.unread();
        session.type("\n");
    }
    ASSERT_TRUE(lines.next(lines.block(c.dialog))) << lines.unread();
    session.type(c.typed);
    ASSERT_TRUE(lines.next(std::string(c.hint) + "\r\n" + lines.prompt(c.dialog))) << "no word of what the box takes:\n"
                                                                                   << lines.unread();
    session.type(c.answer + "\n");
    ASSERT_TRUE(lines.next(lines.block(c.dialog == 2 ? 3 : 2))) << lines.unread();
    session.signal(SIGTERM);
    session.wait_exit();
}

INSTANTIATE_TEST_SUITE_P(
    PlainBox, NotTaken,
    ::testing::Values(Refused{"GermanQuestion", german, 2, "vielleicht\n", "Ja (j, y) / Nein (n)", "n"},
                      Refused{"EnglishQuestion", english, 2, "maybe\n", "Yes (y, j) / No (n)", "n"},
                      Refused{"GermanQuestionAtEndOfInput", german, 2, "\x04", "Ja (j, y) / Nein (n)", "nein"},
                      Refused{"GermanOkBoxAnsweredNo", german, 1, "nein\n", "OK (Enter, j, y)", ""},
                      Refused{"EnglishOkBox", english, 1, "what\n", "OK (Enter, y, j)", "ok"}),
    [](const ::testing::TestParamInfo<Refused> &info) { return info.param.name; });

/*** An OK box answered yes ***/

// Yes to an OK box acknowledges it: every yes answer of the locale, and Enter.
TEST(PlainBox, OkBoxTakesTheLocalesYesAnswers)
{
    const struct {
        const Language &language;
        const char *line;
    } rows[] = {
        {german, "j"},   {german, "J"},  {german, "y"},    {german, "ja"},   {german, "Ja"},
        {german, "yes"}, {english, "y"}, {english, "Yes"}, {english, "YES"}, {english, ""},
    };
    for (const auto &row : rows) {
        PtySession session(plain_options(row.language));
        Lines lines(session, row.language.question_prompt);
        ASSERT_TRUE(lines.next(lines.block(1))) << lines.unread();
        session.type(std::string(row.line) + "\n");
        EXPECT_TRUE(lines.next(lines.block(2))) << row.language.name << " \"" << row.line << "\" not taken:\n"
                                                << lines.unread();
        session.signal(SIGTERM);
        session.wait_exit();
    }
}

} // namespace as_used
} // namespace
