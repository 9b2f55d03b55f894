// The buttons' labels and the letters that answer them in the languages the tests play
// the boxes in, full screen (platform/language_test.cpp) and line by line
// (terminal/plain_box_test.cpp).
#ifndef AUSWEG_TESTS_LANGUAGES_H
#define AUSWEG_TESTS_LANGUAGES_H

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace language_table {

struct Language {
    const char *name;
    std::vector<std::string> env; // the language variables, beside TERM and LOCPATH
    const char *yes, *no;         // the labels shown
    const char *yes_key, *no_key; // a letter that answers Yes, one that answers No
    const char *dead_key;         // a letter that answers nothing
};

inline void PrintTo(const Language &language, std::ostream *os)
{
    *os << language.name;
}

inline const Language languages[] = {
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

inline std::vector<std::string> environment(const Language &language, const char *term)
{
    std::vector<std::string> env = {term, std::string("LOCPATH=") + TEST_LOCPATH};
    env.insert(env.end(), language.env.begin(), language.env.end());
    return env;
}

class Languages : public ::testing::TestWithParam<Language> {};

} // namespace language_table

#endif
