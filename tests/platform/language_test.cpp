// The language of the boxes (platform/language.cpp): the buttons' labels and the
// letters that answer them in the user's language, over the locales the tests build
// (LOCPATH) and ones missing, and which variable decides it. (Line by line the same
// table is played in terminal/plain_box_test.cpp.)

#include "languages.h"
#include "pty_session.h"
#include "terminal_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace terminal_driver;
using namespace language_table;

// Box 2 answered No and box 3 Yes lead to box 6; a dead letter typed first at each must
// change nothing.
TEST_P(Languages, FullScreenBoxesShowTheLabelsAndTakeTheLetters)
{
    const Language &language = GetParam();
    SessionOptions options;
    options.env = environment(language, "TERM=xterm");
    PtySession session(options);
    Boxes boxes(session);
    boxes.answer(1, enter);
    boxes.expect(2);
    for (const char *label : {language.yes, language.no})
        EXPECT_TRUE(session.screen().contains(std::string("[ ") + label + " ]")) << session.screen().dump();
    session.type(std::string(language.dead_key) + language.no_key);
    boxes.answer(3, std::string(language.dead_key) + language.yes_key);
    boxes.expect(6);
}

INSTANTIATE_TEST_SUITE_P(Terminal, Languages, ::testing::ValuesIn(languages),
                         [](const ::testing::TestParamInfo<Language> &info) { return info.param.name; });

TEST(Terminal, GermanLanguageGivesJaAndNein)
{
    SessionOptions options;
    options.env = {"TERM=xterm", "LANG=de_DE.UTF-8", "LC_CTYPE=C.UTF-8"};
    PtySession session(options);
    Boxes boxes(session);
    boxes.answer(1, enter);
    boxes.expect(2);
    EXPECT_TRUE(session.screen().contains("[ Ja ]  [ Nein ]")) << session.screen().dump();
    session.type("j");
    boxes.expect(3);
}

struct LocaleCase {
    const char *name;
    std::vector<std::string> env;
    const char *caption; // of dialog 6
    const char *buttons; // of dialog 9
};

void PrintTo(const LocaleCase &c, std::ostream *os)
{
    *os << c.name;
}

class Locales : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(Locales, DecideUmlautsAndButtonLabels)
{
    const LocaleCase &c = GetParam();
    SessionOptions options;
    options.env = c.env;
    PtySession session(options);
    Boxes boxes(session);
    play(boxes, {{1, enter}, {2, "n"}, {3, "j"}});
    boxes.expect(6);
    EXPECT_TRUE(session.screen().contains(c.caption)) << session.screen().dump();
    session.type(enter);
    play(boxes, {{7, enter}, {8, enter}});
    boxes.expect(9);
    EXPECT_TRUE(session.screen().contains(c.buttons)) << session.screen().dump();
    if (std::string(c.caption).find("boesem") != std::string::npos) {
        for (unsigned char ch : session.output())
            ASSERT_LT(ch, 0x80) << "a byte beyond ASCII reached an ASCII terminal";
    }
}

const LocaleCase locale_cases[] = {
    {"RealGerman", {"TERM=xterm", "LANG=de_DE.UTF-8"}, "mit bösem Gelächter untermalte Aussage.", "[ Ja ]  [ Nein ]"},
    // LC_ALL rules both the characters and the language.
    {"PosixOverGerman",
     {"TERM=xterm", "LC_ALL=POSIX", "LANG=de_DE.UTF-8"},
     "mit boesem Gelaechter untermalte Aussage.",
     "[ Yes ]  [ No ]"},
};

INSTANTIATE_TEST_SUITE_P(Hostile, Locales, ::testing::ValuesIn(locale_cases),
                         [](const ::testing::TestParamInfo<LocaleCase> &info) { return info.param.name; });

} // namespace
