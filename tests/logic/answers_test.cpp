// The answers of a locale: the letters of its expressions, its words as labels.

#include "answers.h"

#include <gtest/gtest.h>

namespace {

using namespace ausweg;

// Checks how a locale's yes and no answers are made, from the parts up: letters are taken from an
// expression, then joined with the words into labels and letter sets, then looked up by locale
// name or by a fallback language. The names come from the values of the language variables, passed
// as arguments, so the environment is not changed. The last tests go from a language and script to
// a locale.
TEST(LettersOfExpression, AreTheLettersOfTheOneCharacterAlternatives)
{
    // Letters keep the order of the expression, and its digits and signs are dropped. Only
    // alternatives one character long count: はい is two characters and adds nothing, while the bare
    // x of ([yY]|x) is taken. A negated set, an empty expression and one cut short all give no
    // letters.
    const struct {
        const char *expression;
        std::u32string letters;
    } rows[] = {
        {"^[+1jJyY]", U"jJyY"},
        {"^[-0nN]", U"nN"},
        {"^[+1yYдД]", U"yYдД"},
        {"^([+1yYｙＹ]|はい|ハイ)", U"yYｙＹ"},
        {"^([+1Yy]|[Тт][Аа][Кк]?)$", U"Yy"},
        {"^[yY]", U"yY"},
        {"^([yY]|x)", U"yYx"},
        {"^[^nN]", U""},
        {"", U""},
        {"^(", U""},
    };
    for (const auto &row : rows)
        EXPECT_EQ(letters_of_expression(row.expression), row.letters) << row.expression;
}

// Each expression first gives its own letters, those held by both are dropped, and then y and n
// are added where the other answer does not hold them. For kK and eE this gives kKyY and eEnN; for
// xX and xXnN the yes side is left empty and becomes yY. Labels are the words with the first
// letter raised, and an empty word stays empty.
TEST(AnswersFrom, AddYAndNUnlessTheLocaleGivesThemTheOtherMeaning)
{
    // Raising д to Д needs character rules beyond ASCII. A locale object brings them without
    // changing the locale of the process, and it has to live until the last row is done.
    locale_t ctype = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    ASSERT_NE(ctype, nullptr);
    const struct {
        const char *yes_expression, *no_expression, *yes_word, *no_word;
        const char *yes, *no;
        std::u32string yes_letters, no_letters;
    } rows[] = {
        {"^[+1oOyY]", "^[-0nN]", "oui", "non", "Oui", "Non", U"oOyY", U"nN"},
        {"^[+1sSyY]", "^[-0nN]", "sí", "no", "Sí", "No", U"sSyY", U"nN"},
        {"^[+1yYдД]", "^[-0nNнН]", "да", "нет", "Да", "Нет", U"yYдД", U"nNнН"},
        {"^[+1bBhH]", "^[-0YyNn]", "hə", "yox", "Hə", "Yox", U"bBhH", U"YyNn"},           // y is No
        {"^[+1hHҲҳ]", "^[-0nNyYjJЙй]", "ha", "yo‘q", "Ha", "Yo‘q", U"hHҲҳ", U"nNyYjJЙй"}, // and j
        {"^[+1kK]", "^[-0eE]", "kyllä", "ei", "Kyllä", "Ei", U"kKyY", U"eEnN"},
        {"^[xX]", "^[xXnN]", "x", "n", "X", "N", U"yY", U"nN"}, // x held by both answers neither
        {"^[yY]", "^[nN]", "", "", "", "", U"yY", U"nN"},
    };
    for (const auto &row : rows) {
        const Answers answers = answers_from(row.yes_expression, row.no_expression, row.yes_word, row.no_word, ctype);
        EXPECT_EQ(answers.yes, row.yes) << row.yes_expression;
        EXPECT_EQ(answers.no, row.no) << row.no_expression;
        EXPECT_EQ(answers.yes_letters, row.yes_letters) << row.yes_expression;
        EXPECT_EQ(answers.no_letters, row.no_letters) << row.no_expression;
    }
    freelocale(ctype);
}

// An empty value counts as unset, so in the third row LC_MESSAGES is chosen past an empty LC_ALL.
// The result is null only where no variable names a locale.
TEST(MessagesLocale, IsTheFirstNonEmptyOfLcAllLcMessagesAndLang)
{
    const struct {
        const char *lc_all, *lc_messages, *lang, *chosen;
    } rows[] = {
        {nullptr, nullptr, nullptr, nullptr},
        {nullptr, nullptr, "fr_FR.UTF-8", "fr_FR.UTF-8"},
        {"", "ru_RU.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8"},
        {"de_DE.UTF-8", "ru_RU.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8"},
    };
    for (const auto &row : rows) {
        const char *chosen = messages_locale(row.lc_all, row.lc_messages, row.lang);
        // Null is turned into a word first, as a std::string cannot be made from it; with a string
        // on one side the texts are compared, not the pointers.
        EXPECT_EQ(chosen == nullptr ? std::string("(none)") : chosen, row.chosen == nullptr ? "(none)" : row.chosen);
    }
}

// The fallback language's choice by the variables as the C library reads them.
TEST(FallbackAnswers, FollowTheFirstNonEmptyLanguageVariable)
{
    // Only the language part decides, with or without a territory or character set. A variable
    // that is set ends the search even if it names no language: C in LC_ALL gives Yes although
    // LANG is German. A lone d is too short to be de.
    const struct {
        const char *lc_all, *lc_messages, *lang;
        const char *yes;
    } rows[] = {
        {nullptr, nullptr, nullptr, "Yes"},
        {nullptr, nullptr, "de_DE.UTF-8", "Ja"},
        {nullptr, nullptr, "de_AT", "Ja"},
        {nullptr, nullptr, "de", "Ja"},
        {nullptr, nullptr, "de.UTF-8", "Ja"},
        {nullptr, nullptr, "en_US.UTF-8", "Yes"},
        {"", "", "de_CH.UTF-8", "Ja"},
        {"C", nullptr, "de_DE.UTF-8", "Yes"},
        {nullptr, "de_DE.UTF-8", "en_GB.UTF-8", "Ja"},
        {"de_DE.UTF-8", "en_US.UTF-8", "en_US.UTF-8", "Ja"},
        {nullptr, nullptr, "fr_FR.UTF-8", "Yes"},
        {nullptr, nullptr, "d", "Yes"},
    };
    for (const auto &row : rows) {
        const Answers answers = fallback_answers(messages_locale(row.lc_all, row.lc_messages, row.lang));
        EXPECT_EQ(answers.yes, row.yes) << (row.lang ? row.lang : "(unset)");
        EXPECT_EQ(answers.no, std::string(row.yes) == "Ja" ? "Nein" : "No");
    }
}

// The labels follow the language in the name, but the letters are the same for all three rows, so
// j means yes even beside English labels.
TEST(AnswersForLocale, AreTodaysWhereTheLocaleIsMissing)
{
    const struct {
        const char *name, *yes, *no;
    } rows[] = {{"de_XX.UTF-8", "Ja", "Nein"}, {"xx_XX.UTF-8", "Yes", "No"}, {nullptr, "Yes", "No"}};
    for (const auto &row : rows) {
        const Answers answers = answers_for_locale(row.name);
        EXPECT_EQ(answers.yes, row.yes);
        EXPECT_EQ(answers.no, row.no);
        EXPECT_EQ(answers.yes_letters, U"yYjJ");
        EXPECT_EQ(answers.no_letters, U"nN");
    }
}

TEST(AnswersForLocale, AreTheLocalesOwnInUtf8WhateverItsCharacterSet)
{
    // The two Russian rows expect the same UTF-8 labels and letters, though KOI8-R encodes these
    // words in other bytes.
    const struct {
        const char *name, *yes, *no;
        std::u32string yes_letters, no_letters;
    } rows[] = {
        {"fr_FR.UTF-8", "Oui", "Non", U"oOyY", U"nN"},   {"ru_RU.UTF-8", "Да", "Нет", U"yYДд", U"nNНн"},
        {"ru_RU.KOI8-R", "Да", "Нет", U"yYДд", U"nNНн"}, {"ja_JP.UTF-8", "はい", "いいえ", U"yYｙＹ", U"nNｎＮ"},
        {"az_AZ.UTF-8", "Hə", "Yox", U"bBhH", U"YyNn"},
    };
    for (const auto &row : rows) {
        const Answers answers = answers_for_locale(row.name);
        EXPECT_EQ(answers.yes, row.yes) << row.name;
        EXPECT_EQ(answers.no, row.no) << row.name;
        EXPECT_EQ(answers.yes_letters, row.yes_letters) << row.name;
        EXPECT_EQ(answers.no_letters, row.no_letters) << row.name;
    }
}

TEST(LocaleOfScript, IsTheLocaleOfALanguagesOtherScriptAndNoneForItsUsualOne)
{
    // Both subtags must match whole: Lat does not find Latn, nor s a language that starts with it.
    const struct {
        const char *language, *script, *locale;
    } rows[] = {
        {"sr", "Latn", "sr_RS@latin"},
        {"SR", "latn", "sr_RS@latin"}, // a tag's subtags in any case
        {"uz", "Cyrl", "uz_UZ@cyrillic"},
        {"zh", "Hant", "zh_TW"}, // by a modifier, by a region
        {"sr", "Cyrl", nullptr},
        {"uz", "Latn", nullptr}, // the usual scripts
        {"zh", "Hans", nullptr},
        {"de", "Latn", nullptr},
        {"be", "Latn", nullptr},
        {"sd", "Deva", nullptr}, // locales without words of their own
        {"sr", "", nullptr},
        {"", "Latn", nullptr},
        {"s", "Latn", nullptr},
        {"sr", "Lat", nullptr},
    };
    for (const auto &row : rows) {
        const char *locale = locale_of_script(row.language, row.script);
        EXPECT_EQ(locale == nullptr ? std::string("(none)") : locale, row.locale == nullptr ? "(none)" : row.locale)
            << row.language << "-" << row.script;
    }
}

TEST(ScriptLocales, NameNoLocaleWhoseModifierIsNoScript)
{
    for (const ScriptLocale &row : script_locales()) {
        const std::string locale = row.locale;
        for (const char *modifier : {"@euro", "@valencia", "@saaho", "@abegede"})
            EXPECT_EQ(locale.find(modifier), std::string::npos) << locale;
        // Finding the text at position 0 is a prefix test. The underscore makes the language match
        // whole: sr_RS@latin passes for sr, but would not for s.
        EXPECT_EQ(locale.rfind(std::string(row.language) + "_", 0), 0U) << locale << " is not of " << row.language;
    }
}

} // namespace
