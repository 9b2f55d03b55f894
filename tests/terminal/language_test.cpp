// The buttons' labels and the letters that answer them in the user's language, in full
// screen and line by line, over the locales the tests build (LOCPATH) and one missing.

#include "pty_session.h"
#include "terminal_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace terminal_driver;

struct Language {
    const char *name;
    std::vector<std::string> env; // the language variables, beside TERM and LOCPATH
    const char *yes, *no;         // the labels shown
    const char *yes_key, *no_key; // a letter that answers Yes, one that answers No
    const char *dead_key;         // a letter that answers nothing
};

void PrintTo(const Language &language, std::ostream *os)
{
    *os << language.name;
}

const Language languages[] = {
    {"German", {"LANG=de_DE.UTF-8"}, "Ja", "Nein", "j", "n", "o"},
    {"French", {"LANG=fr_FR.UTF-8"}, "Oui", "Non", "o", "n", "j"},
    {"Spanish", {"LANG=es_ES.UTF-8"}, "Sí", "No", "s", "n", "o"},
    {"Japanese", {"LANG=ja_JP.UTF-8"}, "はい", "いいえ", "ｙ", "n", "j"},
    {"Russian", {"LANG=ru_RU.UTF-8"}, "Да", "Нет", "д", "Н", "j"},
    {"Hebrew", {"LANG=he_IL.UTF-8"}, "כן", "לא", "כ", "ל", "j"},
    {"Azerbaijani", {"LANG=az_AZ.UTF-8"}, "Hə", "Yox", "h", "y", "j"}, // y means No there
    {"C", {"LANG=C.UTF-8"}, "Yes", "No", "y", "n", "o"},
    {"MissingGerman", {"LANG=de_AT.UTF-8", "LC_CTYPE=C.UTF-8"}, "Ja", "Nein", "j", "n", "o"},
    {"MissingEnglish", {"LANG=en_US.UTF-8", "LC_CTYPE=C.UTF-8"}, "Yes", "No", "y", "n", "o"},
    // A language without a region, which no locale has: German still.
    {"GermanWithoutRegion", {"LANG=de", "LC_CTYPE=C.UTF-8"}, "Ja", "Nein", "j", "n", "o"},
    {"GermanUtf8WithoutRegion", {"LANG=de.UTF-8", "LC_CTYPE=C.UTF-8"}, "Ja", "Nein", "j", "n", "o"},
    // The C library's rule: LC_ALL, then LC_MESSAGES, then LANG; LANGUAGE is gettext's.
    {"LcAllFirst", {"LC_ALL=fr_FR.UTF-8", "LC_MESSAGES=de_DE.UTF-8", "LANG=de_DE.UTF-8"}, "Oui", "Non", "o", "n", "j"},
    {"LcMessagesBeforeLang", {"LC_MESSAGES=ru_RU.UTF-8", "LANG=fr_FR.UTF-8"}, "Да", "Нет", "д", "n", "o"},
    {"LanguageIgnored", {"LANGUAGE=de", "LANG=fr_FR.UTF-8"}, "Oui", "Non", "o", "n", "j"},
};

// The environment of a run in `language` on a terminal of kind `term`.
std::vector<std::string> environment(const Language &language, const char *term)
{
    std::vector<std::string> env = {term, std::string("LOCPATH=") + TEST_LOCPATH};
    env.insert(env.end(), language.env.begin(), language.env.end());
    return env;
}

class Languages : public ::testing::TestWithParam<Language> {};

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
