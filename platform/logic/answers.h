// The words on the Yes and No buttons and the letters that press them, in the user's
// language, from the C library's locale data.
#ifndef AUSWEG_ANSWERS_H
#define AUSWEG_ANSWERS_H

#include <locale.h>

#include <string>
#include <string_view>
#include <vector>

namespace ausweg {

struct Answers {
    std::string yes; // the labels, in UTF-8, capitalised as a button shows them: "Oui"
    std::string no;
    std::string yes_word; // the same as the locale writes them: "oui"
    std::string no_word;
    std::u32string yes_letters; // the letters that press Yes and No, each case as it comes
    std::u32string no_letters;
};

// The letters a single key press matches in a YESEXPR-like expression (UTF-8): those of
// its one-character alternatives ("^[+1oOyY]", "^([+1yY]|はい)"), digits and signs left
// out. Words of more than one character ("はい") give none.
std::u32string letters_of_expression(std::string_view expression);

// `word` (UTF-8) with its first character upper case by `ctype`'s rules.
std::string capitalised(std::string_view word, locale_t ctype);

// The answers of a locale's data (all UTF-8): its words capitalised, the letters of its
// expressions, y and n added to Yes and No unless the other expression holds them, and
// any letter both hold taken from both. The words may be empty; then so are the labels.
Answers answers_from(std::string_view yes_expression, std::string_view no_expression, std::string_view yes_word,
                     std::string_view no_word, locale_t ctype);

// The locale the C library takes messages from: the first non-empty of LC_ALL,
// LC_MESSAGES and LANG, as setlocale reads them; null when all are unset.
const char *messages_locale(const char *lc_all, const char *lc_messages, const char *lang);

// The answers of the locale `name` where the system has no data for it: German
// ("Ja"/"Nein", j and y) when the name starts with "de", English ("Yes"/"No", y and j)
// for any other and for none, n for No in both.
Answers fallback_answers(const char *name);

// The answers of the locale `name` (null for the C locale): from its data where it is
// installed and gives words, otherwise its fallback_answers.
Answers answers_for_locale(const char *name);

// A language that the C library has a locale of in a script other than its usual one.
struct ScriptLocale {
    const char *language; // ISO 639: "sr"
    const char *script;   // ISO 15924: "Latn"
    const char *locale;   // the locale of that script, without a character set: "sr_RS@latin"
};

// Every such language and script, in the order of their names. A language's usual
// script (Serbian in Cyrillic) is none of them: its own locales have it.
const std::vector<ScriptLocale> &script_locales();

// The locale of `language` written in `script` (a language tag's subtags, in any case:
// "sr" and "Latn" give "sr_RS@latin", "zh" and "Hant" "zh_TW"); null for the language's
// usual script and for a script the C library has no locale of it in.
const char *locale_of_script(std::string_view language, std::string_view script);

} // namespace ausweg

#endif
