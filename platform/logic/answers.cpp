// The Yes and No answers of the user's locale.

#include "answers.h"

#include "environment.h"
#include "utf8.h"

#include <iconv.h>
#include <langinfo.h>

#include <wctype.h>
#include <cstring>
#include <string>

namespace ausweg {

namespace {

// True for a character that is a letter for answering: not a digit, sign or space.
bool is_letter(char32_t ch)
{
    if (ch < 0x80)
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
    return true;
}

// The letters of one alternative of an expression, when it matches exactly one
// character: a bracket expression or a single character.
std::u32string letters_of_alternative(std::u32string_view alternative)
{
    std::u32string letters;
    if (alternative.size() >= 2 && alternative.front() == U'[' && alternative.back() == U']' &&
        alternative.find(U']', 1) == alternative.size() - 1) {
        if (alternative[1] == U'^')
            return letters; // a negated set matches almost anything: no letters of its own
        for (char32_t ch : alternative.substr(1, alternative.size() - 2)) {
            if (is_letter(ch))
                letters += ch;
        }
    } else if (alternative.size() == 1 && is_letter(alternative.front())) {
        letters += alternative.front();
    }
    return letters;
}

// True when `letters` holds `ch`.
bool holds(const std::u32string &letters, char32_t ch)
{
    return letters.find(ch) != std::u32string::npos;
}

// `letters` without those `other` holds too.
std::u32string without_shared(const std::u32string &letters, const std::u32string &other)
{
    std::u32string kept;
    for (char32_t ch : letters) {
        if (!holds(other, ch))
            kept += ch;
    }
    return kept;
}

// Adds the ASCII letter `lower` in both cases to `letters` unless `other` holds either.
void add_everywhere(char32_t lower, std::u32string &letters, const std::u32string &other)
{
    const char32_t upper = lower - U'a' + U'A';
    if (holds(other, lower) || holds(other, upper))
        return;
    for (char32_t ch : {lower, upper}) {
        if (!holds(letters, ch))
            letters += ch;
    }
}

// Text in the character set `charset` as UTF-8; empty when it cannot be converted.
std::string utf8_from(const char *text, const char *charset)
{
    const std::string in(text);
    iconv_t cd = iconv_open("UTF-8", charset);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    std::string out(in.size() * 4 + 4, '\0');
    char *in_ptr = const_cast<char *>(in.data());
    size_t in_left = in.size();
    char *out_ptr = out.data();
    size_t out_left = out.size();
    const size_t done = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    iconv_close(cd);
    if (done == static_cast<size_t>(-1))
        return {};
    out.resize(out.size() - out_left);
    return out;
}

} // namespace

std::u32string letters_of_expression(std::string_view expression)
{
    std::u32string_view rest;
    const std::u32string all = decode_utf8(expression);
    rest = all;
    if (!rest.empty() && rest.front() == U'^')
        rest.remove_prefix(1);
    if (rest.size() >= 2 && rest.front() == U'(') {
        const size_t close = rest.rfind(U')');
        if (close != std::u32string_view::npos)
            rest = rest.substr(1, close - 1);
    }
    std::u32string letters;
    for (;;) {
        const size_t bar = rest.find(U'|');
        letters += letters_of_alternative(rest.substr(0, bar));
        if (bar == std::u32string_view::npos)
            break;
        rest.remove_prefix(bar + 1);
    }
    return letters;
}

std::string capitalised(std::string_view word, locale_t ctype)
{
    const std::u32string characters = decode_utf8(word);
    if (characters.empty())
        return {};
    std::string out = encode_utf8(static_cast<char32_t>(towupper_l(static_cast<wint_t>(characters[0]), ctype)));
    for (size_t i = 1; i < characters.size(); ++i)
        out += encode_utf8(characters[i]);
    return out;
}

Answers answers_from(std::string_view yes_expression, std::string_view no_expression, std::string_view yes_word,
                     std::string_view no_word, locale_t ctype)
{
    std::u32string yes = letters_of_expression(yes_expression);
    std::u32string no = letters_of_expression(no_expression);
    const std::u32string locale_yes = yes;
    add_everywhere(U'y', yes, no);
    add_everywhere(U'n', no, locale_yes);
    return {capitalised(yes_word, ctype), capitalised(no_word, ctype), std::string(yes_word),
            std::string(no_word),         without_shared(yes, no),     without_shared(no, yes)};
}

const char *messages_locale(const char *lc_all, const char *lc_messages, const char *lang)
{
    for (const char *value : {lc_all, lc_messages, lang}) {
        if (is_set(value))
            return value;
    }
    return nullptr;
}

Answers fallback_answers(const char *name)
{
    const bool german = name != nullptr && std::strncmp(name, "de", 2) == 0;
    const char *yes = german ? "Ja" : "Yes";
    const char *no = german ? "Nein" : "No";
    return {yes, no, yes, no, U"yYjJ", U"nN"};
}

Answers answers_for_locale(const char *name)
{
    const char *opened = name != nullptr ? name : "C";
    locale_t locale = newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, opened, nullptr);
    if (locale == nullptr)
        return fallback_answers(name);
    const char *charset = nl_langinfo_l(CODESET, locale);
    const auto utf8 = [&](nl_item item) { return utf8_from(nl_langinfo_l(item, locale), charset); };
    Answers answers = answers_from(utf8(YESEXPR), utf8(NOEXPR), utf8(YESSTR), utf8(NOSTR), locale);
    freelocale(locale);
    if (answers.yes.empty() || answers.no.empty())
        return fallback_answers(name);
    return answers;
}

// ---- The locales of a language's scripts ----

const std::vector<ScriptLocale> &script_locales()
{
    // A modifier names a script only in these: @euro, @valencia, @saaho and @abegede are
    // no scripts. Chinese has its scripts by region. Belarusian in Latin (be_BY@latin)
    // and Sindhi in Devanagari (sd_IN@devanagari) give no words of their own.
    static const std::vector<ScriptLocale> table = {
        {"ks", "Deva", "ks_IN@devanagari"}, {"nan", "Latn", "nan_TW@latin"},  {"sr", "Latn", "sr_RS@latin"},
        {"tt", "Latn", "tt_RU@iqtelif"},    {"uz", "Cyrl", "uz_UZ@cyrillic"}, {"zh", "Hant", "zh_TW"},
    };
    return table;
}

namespace {

// True when `a` and `b` are the same letters, in any case (ASCII).
bool same_letters(std::string_view a, std::string_view b)
{
    const auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; };
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

} // namespace

const char *locale_of_script(std::string_view language, std::string_view script)
{
    for (const ScriptLocale &row : script_locales()) {
        if (same_letters(language, row.language) && same_letters(script, row.script))
            return row.locale;
    }
    return nullptr;
}

} // namespace ausweg
