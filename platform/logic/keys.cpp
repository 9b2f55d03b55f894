// Key handling of a box, as pure functions.

#include "keys.h"

#include "utf8.h"

#include <wctype.h>

#include <algorithm>
#include <string>

namespace ausweg {

namespace {

// `text` with its ASCII letters lower case.
std::string lower_case(std::string_view text)
{
    std::string word(text);
    // Bytes outside A to Z pass unchanged, so multi-byte UTF-8 characters stay intact, but a
    // non-ASCII capital is not folded.
    std::transform(word.begin(), word.end(), word.begin(),
                   [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; });
    return word;
}

} // namespace

Key key_from_char(unsigned ch, const Answers &language)
{
    switch (ch) {
    case '\n':
    case '\r':
        return Key::Enter;
    case ' ':
        return Key::Space;
    case '\t':
        return Key::Tab;
    case 0x1B:
        return Key::Escape;
    default:
        break;
    }
    // The sets are searched for the exact character, with no case folding, so a letter answers in
    // both cases only if its set holds both.
    const auto letter = static_cast<char32_t>(ch);
    if (language.yes_letters.find(letter) != std::u32string::npos)
        return Key::Yes;
    if (language.no_letters.find(letter) != std::u32string::npos)
        return Key::No;
    return Key::Other;
}

std::optional<Ending> answer_of(Key key)
{
    if (key == Key::Yes)
        return Ending::Yes;
    if (key == Key::No)
        return Ending::No;
    return std::nullopt;
}

std::optional<int> moved_focus(int count, int focus, Key key, Direction direction)
{
    // The next button lies to the left when the row is mirrored: from button 0, Left then gives by
    // = 1 and moves to button 1.
    const int rightwards = direction == Direction::RightToLeft ? -1 : 1;
    int by = 0;
    bool round = false;
    switch (key) {
    case Key::Tab:
    case Key::BackTab:
        by = key == Key::Tab ? 1 : -1;
        round = true;
        break;
    case Key::Left:
    case Key::Up:
        by = -rightwards;
        break;
    case Key::Right:
    case Key::Down:
        by = rightwards;
        break;
    default:
        return std::nullopt;
    }
    // This comes before the arithmetic below, which needs a focus that names a button.
    if (focus < 0 || focus >= count)
        return by > 0 ? 0 : count - 1;
    // Adding count keeps the dividend from going negative, as % would keep the sign: BackTab from
    // 0 of 2 gives (0 - 1 + 2) % 2 = 1. Arrows stop at the ends instead.
    return round ? (focus + by + count) % count : std::clamp(focus + by, 0, count - 1);
}

std::optional<Ending> press_key(Buttons buttons, int &focus, Key key, Direction direction)
{
    // A focus key ends here even when the focus stays where it was, as Left does on the first
    // button.
    if (const std::optional<int> moved = moved_focus(button_count(buttons), focus, key, direction)) {
        focus = *moved;
        return std::nullopt;
    }
    switch (key) {
    case Key::Enter:
    case Key::Space:
        return button_ending(buttons, focus);
    case Key::Escape:
        return Ending::Escape;
    default:
        // On an OK box Yes and No are returned too; result_for gives them no result, so the box
        // stays open.
        return answer_of(key);
    }
}

EscapeSequence::Verdict EscapeSequence::feed(int ch)
{
    constexpr int escape = 0x1B;
    // No verdict resets the state, so each Escape needs a fresh object. For ESC [ 1 ; 5 C, the
    // bytes up to 5 give More and C gives Ignored.
    switch (state_) {
    case State::Start:
        if (ch == nothing)
            return Verdict::Escape;
        if (ch == escape)
            return Verdict::EscapeAndAnother;
        if (ch == '[' || ch == 'O') {
            state_ = ch == '[' ? State::Csi : State::Ss3;
            return Verdict::More;
        }
        return Verdict::Ignored; // Alt with a key
    case State::Csi:
        // Parameter and intermediate bytes, up to a final byte.
        if (ch >= 0x20 && ch <= 0x3F && ++length_ < max_length)
            return Verdict::More;
        // Reached by the final byte, by `nothing` when the sequence breaks off, and by the 32nd
        // parameter byte, which bounds the reading.
        return Verdict::Ignored;
    case State::Ss3:
        // One byte follows the O, as in ESC O P, so whatever comes ends the sequence.
        return Verdict::Ignored;
    }
    return Verdict::Ignored;
}

std::optional<Ending> line_ending(Buttons buttons, std::string_view line, const Answers &language)
{
    const auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
    while (!line.empty() && blank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && blank(line.back()))
        line.remove_suffix(1);

    const std::string word = lower_case(line);

    // Tested before the labels, so that an empty label or locale word can never match. A line of
    // blanks counts as empty too.
    if (word.empty())
        return button_ending(buttons, 0);
    if (word == "\x1b")
        return Ending::Escape;
    if (word == "ok")
        return Ending::Ok;
    // Both forms are compared because lower_case folds ASCII only: a typed "да" equals the
    // locale's word but not the label "Да".
    const auto is = [&](const std::string &label, const std::string &word_of_locale) {
        return word == lower_case(label) || word == lower_case(word_of_locale);
    };
    std::optional<Ending> answer;
    // Decoded from the line as typed, not from the lower-case word, since key_from_char
    // distinguishes case.
    const std::u32string characters = decode_utf8(line);
    if (is(language.yes, language.yes_word) || word == "yes" || word == "ja")
        answer = Ending::Yes;
    else if (is(language.no, language.no_word) || word == "no" || word == "nein")
        answer = Ending::No;
    else if (characters.size() == 1)
        answer = answer_of(key_from_char(characters[0], language));
    // Yes to an OK box acknowledges it.
    if (answer == Ending::Yes && buttons == Buttons::Ok)
        return Ending::Ok;
    return answer;
}

namespace {

// The letters, each once, as "j, y": one that comes in both cases in the lower one.
std::string listed_letters(const std::u32string &letters)
{
    std::string list;
    for (char32_t ch : letters) {
        const auto lower = static_cast<char32_t>(towlower(static_cast<wint_t>(ch)));
        // A capital is skipped only when its small letter is in the set as well: "yYjJ" gives "y,
        // j", while a lone capital is still listed.
        if (lower != ch && letters.find(lower) != std::u32string::npos)
            continue;
        if (!list.empty())
            list += ", ";
        list += encode_utf8(ch);
    }
    return list;
}

// `label` with the list `keys` in brackets after it, where there is one.
std::string with_keys(const std::string &label, const std::string &keys)
{
    return keys.empty() ? label : label + " (" + keys + ")";
}

} // namespace

std::string answer_hint(Buttons buttons, const Answers &language)
{
    const std::string yes_letters = listed_letters(language.yes_letters);
    if (buttons == Buttons::Ok)
        return with_keys("OK", yes_letters.empty() ? "Enter" : "Enter, " + yes_letters);
    return with_keys(language.yes, yes_letters) + " / " + with_keys(language.no, listed_letters(language.no_letters));
}

} // namespace ausweg
