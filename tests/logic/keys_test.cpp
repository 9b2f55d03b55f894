// Keys: escape sequences read whole, keys pressed in a box, answers typed at the prompt.

#include "keys.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

using namespace ausweg;

// Follows input from raw bytes to the ending of a box. Bytes after an escape are gathered into one
// verdict, characters become keys by the letters of the language, and keys move the focus or end
// the box; at the plain prompt a whole typed line is turned into an ending instead. An ending is
// not yet a result: result_for decides whether the box at hand accepts it or stays open.
TEST(EscapeSequence, ReadsKeySequencesWholeAndOnlyALoneEscapeIsEscape)
{
    using Verdict = EscapeSequence::Verdict;
    // Fed in place of a byte when no more input has come. It tells a lone Escape from the start of
    // a sequence, and closes one that was cut short.
    constexpr int none = EscapeSequence::nothing;
    const struct {
        const char *name;
        // The first escape is not in the list, as a new EscapeSequence stands just after it. For
        // F5 the bytes [, 1 and 5 each ask for more and ~ ends the sequence as ignored, so none of
        // them reaches the box as a key.
        std::vector<int> following;
        Verdict verdict; // after the last of them; all before ask for more
    } rows[] = {
        {"LoneEscape", {none}, Verdict::Escape},
        {"TwoEscapes", {0x1B}, Verdict::EscapeAndAnother},
        {"F5", {'[', '1', '5', '~'}, Verdict::Ignored},
        {"CtrlRight", {'[', '1', ';', '5', 'C'}, Verdict::Ignored},
        {"BracketedPaste", {'[', '2', '0', '0', '~'}, Verdict::Ignored},
        {"CsiCutShort", {'[', '1', none}, Verdict::Ignored},
        {"Ss3Key", {'O', 'Z'}, Verdict::Ignored},
        {"AltO", {'O', none}, Verdict::Ignored},
        {"AltX", {'x'}, Verdict::Ignored},
        {"AltY", {'y'}, Verdict::Ignored},
        {"CsiThenControl", {'[', '1', '\r'}, Verdict::Ignored},
    };
    for (const auto &row : rows) {
        EscapeSequence sequence;
        // Comparing i + 1 with the size leaves out the last byte, whose verdict is checked after
        // the loop.
        for (size_t i = 0; i + 1 < row.following.size(); ++i)
            EXPECT_EQ(sequence.feed(row.following[i]), Verdict::More) << row.name << " byte " << i;
        EXPECT_EQ(sequence.feed(row.following.back()), row.verdict) << row.name;
    }

    // Nothing is read without end.
    EscapeSequence endless;
    (void)endless.feed('[');
    int read = 0;
    // Digits never finish a sequence that began with [, so the reader has to give up by itself.
    // The limit of 100 makes the test fail rather than hang if it does not.
    while (endless.feed('1') == Verdict::More)
        ASSERT_LT(++read, 100);
}

TEST(PressKey, MovesFocusAndEndsBoxes)
{
    // Arrows stop at the last button while Tab goes round: from button 1, Right stays at 1 and Tab
    // goes to 0. Enter and Space press the focused button, but the Yes and No keys answer without
    // moving the focus. An OK box reports Ending::Yes too, for which result_for has no result.
    const struct {
        Buttons buttons;
        int focus;
        Key key;
        int focus_after;
        std::optional<Ending> ending;
    } rows[] = {
        {Buttons::YesNo, 0, Key::Enter, 0, Ending::Yes},     {Buttons::YesNo, 1, Key::Enter, 1, Ending::No},
        {Buttons::YesNo, 0, Key::Space, 0, Ending::Yes},     {Buttons::YesNo, 1, Key::Space, 1, Ending::No},
        {Buttons::YesNo, 0, Key::Right, 1, std::nullopt},    {Buttons::YesNo, 1, Key::Right, 1, std::nullopt},
        {Buttons::YesNo, 1, Key::Left, 0, std::nullopt},     {Buttons::YesNo, 0, Key::Left, 0, std::nullopt},
        {Buttons::YesNo, 0, Key::Tab, 1, std::nullopt},      {Buttons::YesNo, 1, Key::Tab, 0, std::nullopt},
        {Buttons::YesNo, 0, Key::BackTab, 1, std::nullopt},  {Buttons::YesNo, 1, Key::BackTab, 0, std::nullopt},
        {Buttons::YesNo, 1, Key::Yes, 1, Ending::Yes},       {Buttons::YesNo, 0, Key::No, 0, Ending::No},
        {Buttons::YesNo, 0, Key::Escape, 0, Ending::Escape}, {Buttons::YesNo, 0, Key::Other, 0, std::nullopt},
        {Buttons::Ok, 0, Key::Enter, 0, Ending::Ok},         {Buttons::Ok, 0, Key::Space, 0, Ending::Ok},
        {Buttons::Ok, 0, Key::Tab, 0, std::nullopt},         {Buttons::Ok, 0, Key::Right, 0, std::nullopt},
        {Buttons::Ok, 0, Key::BackTab, 0, std::nullopt},     {Buttons::Ok, 0, Key::Escape, 0, Ending::Escape},
        {Buttons::Ok, 0, Key::Yes, 0, Ending::Yes},          {Buttons::Ok, 0, Key::Other, 0, std::nullopt},
    };
    for (const auto &row : rows) {
        // press_key changes the focus it is given, so it gets a copy and the row keeps the
        // starting value for the message.
        int focus = row.focus;
        EXPECT_EQ(press_key(row.buttons, focus, row.key, Direction::LeftToRight), row.ending)
            << static_cast<int>(row.buttons) << " focus " << row.focus << " key " << static_cast<int>(row.key);
        EXPECT_EQ(focus, row.focus_after);
    }
}

TEST(MovedFocus, ArrowsInBothAxesMirroredRightToLeftAndFromNoButton)
{
    constexpr auto ltr = Direction::LeftToRight;
    constexpr auto rtl = Direction::RightToLeft;
    // A focus outside the buttons counts as none, whether below or above: the row with focus 2 of
    // 2 buttons goes to the first one as -1 does.
    constexpr int none = -1;
    const struct {
        int count, focus;
        Key key;
        Direction direction;
        // Nothing means that the key is not one that moves the focus. A moving key that is stopped
        // at an end still gives an index, the one it started from.
        std::optional<int> to;
    } rows[] = {
        // Up as Left, Down as Right, stopping at the ends.
        {2, 1, Key::Up, ltr, 0},
        {2, 0, Key::Up, ltr, 0},
        {2, 0, Key::Down, ltr, 1},
        {2, 1, Key::Down, ltr, 1},
        // Mirrored: the first button is on the right, so Left goes on to the second.
        {2, 0, Key::Left, rtl, 1},
        {2, 1, Key::Left, rtl, 1},
        {2, 1, Key::Right, rtl, 0},
        {2, 0, Key::Right, rtl, 0},
        {2, 0, Key::Up, rtl, 1},
        {2, 1, Key::Down, rtl, 0},
        // Tab goes round in the buttons' own order, whichever way they run.
        {2, 1, Key::Tab, rtl, 0},
        {2, 0, Key::BackTab, rtl, 1},
        // From no focused button: forward to the first, back to the last.
        {2, none, Key::Tab, ltr, 0},
        {2, none, Key::BackTab, ltr, 1},
        {2, none, Key::Right, ltr, 0},
        {2, none, Key::Left, ltr, 1},
        {2, none, Key::Left, rtl, 0},
        {2, 2, Key::Down, ltr, 0},
        {1, 0, Key::Down, ltr, 0},
        {1, none, Key::BackTab, rtl, 0},
        // Keys that move nothing.
        {2, 0, Key::Enter, ltr, std::nullopt},
        {2, 0, Key::Yes, rtl, std::nullopt},
        {2, none, Key::Other, ltr, std::nullopt},
    };
    // Left from no button shows how the direction comes in: left to right it goes back, so it
    // lands on the last button, 1; right to left it goes forward and lands on the first, 0.
    for (const auto &row : rows) {
        EXPECT_EQ(moved_focus(row.count, row.focus, row.key, row.direction), row.to)
            << row.count << " buttons, focus " << row.focus << " key " << static_cast<int>(row.key)
            << (row.direction == rtl ? " right to left" : "");
    }
}

TEST(PressKey, OnlyEverEndsABoxWithAButtonItHas)
{
    const Key keys[] = {Key::Enter, Key::Space,   Key::Left,   Key::Right, Key::Up, Key::Down,
                        Key::Tab,   Key::BackTab, Key::Escape, Key::Yes,   Key::No, Key::Other};
    for (Buttons buttons : {Buttons::Ok, Buttons::YesNo}) {
        // Kept across the rounds, so each key starts from where the one before left the focus.
        int focus = 0;
        for (int round = 0; round < 50; ++round) {
            for (Key key : keys) {
                const std::optional<Ending> ending = press_key(buttons, focus, key, Direction::RightToLeft);
                ASSERT_GE(focus, 0);
                ASSERT_LT(focus, button_count(buttons));
                if (!ending)
                    continue;
                // Some endings have no result in this box, such as Yes in an OK box or Escape in a
                // yes/no box, and those pass as the box stays open. A result of 0 would fail
                // below, since no key may end a box as failed.
                const std::optional<int> result = result_for(buttons, *ending);
                if (buttons == Buttons::Ok)
                    EXPECT_TRUE(!result || *result == IDOK);
                else
                    EXPECT_TRUE(!result || *result == IDYES || *result == IDNO);
            }
        }
    }
}

TEST(LineEnding, ReadsAnswersTypedAtThePlainPrompt)
{
    // Spaces and a carriage return around the answer are dropped and case does not matter. An
    // empty line takes the first button. In an OK box a yes word presses OK, while a no word gives
    // Ending::No, which leaves that box open. A line that is neither a known word nor a single
    // letter, such as yn, has no ending.
    const struct {
        Buttons buttons;
        const char *line;
        std::optional<Ending> ending;
    } rows[] = {
        {Buttons::YesNo, "", Ending::Yes},       {Buttons::YesNo, "  \r", Ending::Yes},
        {Buttons::YesNo, "y", Ending::Yes},      {Buttons::YesNo, "J", Ending::Yes},
        {Buttons::YesNo, " ja ", Ending::Yes},   {Buttons::YesNo, "Yes", Ending::Yes},
        {Buttons::YesNo, "n", Ending::No},       {Buttons::YesNo, "NEIN", Ending::No},
        {Buttons::YesNo, "no", Ending::No},      {Buttons::YesNo, "\x1b", Ending::Escape},
        {Buttons::YesNo, "maybe", std::nullopt}, {Buttons::YesNo, "yn", std::nullopt},
        {Buttons::Ok, "", Ending::Ok},           {Buttons::Ok, "ok", Ending::Ok},
        {Buttons::Ok, "OK", Ending::Ok},         {Buttons::Ok, "\x1b", Ending::Escape},
        {Buttons::Ok, "y", Ending::Ok},          {Buttons::Ok, "what", std::nullopt},
        {Buttons::Ok, " Yes", Ending::Ok},       {Buttons::Ok, "ja", Ending::Ok},
        {Buttons::Ok, "n", Ending::No},          {Buttons::Ok, "nein", Ending::No},
    };
    // Under C the German words and j are taken beside the English ones.
    const Answers c_locale = answers_for_locale("C");
    for (const auto &row : rows)
        EXPECT_EQ(line_ending(row.buttons, row.line, c_locale), row.ending) << '"' << row.line << '"';
}

TEST(Letters, AnswerAsTheLanguageSays)
{
    // Written out by hand as labels, lower case words and letters, so these rows do not depend on
    // any locale of the machine.
    const Answers french{"Oui", "Non", "oui", "non", U"oOyY", U"nN"};
    const Answers russian{"Да", "Нет", "да", "нет", U"yYдД", U"nNнН"};
    const Answers azerbaijani{"Hə", "Yox", "hə", "yox", U"bBhH", U"YyNn"};
    const struct {
        // A reference to one of the answers above, which must outlive the rows.
        const Answers &language;
        // A whole code point, as д does not fit in a char.
        unsigned ch;
        Key key;
    } rows[] = {
        {french, 'o', Key::Yes},      {french, 'y', Key::Yes},        {french, 'n', Key::No},
        {french, 'j', Key::Other},    {french, '\r', Key::Enter},     {russian, U'д', Key::Yes},
        {russian, U'Н', Key::No},     {russian, 'o', Key::Other},     {azerbaijani, 'y', Key::No},
        {azerbaijani, 'h', Key::Yes}, {azerbaijani, ' ', Key::Space},
    };
    // The same y is Yes in French and No in Azerbaijani, and j is no answer in French. Enter and
    // Space keep their meaning in any of the languages here.
    for (const auto &row : rows)
        EXPECT_EQ(key_from_char(row.ch, row.language), row.key) << row.ch;

    // A letter answers only when it is alone on the line: н is No, but дд is nothing. Words match
    // in any case, Cyrillic ones too.
    const struct {
        const Answers &language;
        const char *line;
        std::optional<Ending> ending;
    } lines[] = {
        {french, "o", Ending::Yes},       {french, "Oui", Ending::Yes},  {french, "NON", Ending::No},
        {french, "j", std::nullopt},      {russian, "да", Ending::Yes},  {russian, "Да", Ending::Yes},
        {russian, "н", Ending::No},       {russian, "дд", std::nullopt}, {azerbaijani, "y", Ending::No},
        {azerbaijani, "yox", Ending::No},
    };
    for (const auto &row : lines)
        EXPECT_EQ(line_ending(Buttons::YesNo, row.line, row.language), row.ending) << row.line;
}

// The line said after an answer the plain prompt does not take: each button's label
// and the letters that press it, as the prompt takes them.
TEST(AnswerHint, NamesTheButtonsAndTheirLetters)
{
    (void)std::setlocale(LC_CTYPE, "C.UTF-8");
    const Answers german{"Ja", "Nein", "ja", "nein", U"jJyY", U"nN"};
    const Answers russian{"Да", "Нет", "да", "нет", U"yYдД", U"nNнН"};
    const Answers azerbaijani{"Hə", "Yox", "hə", "yox", U"bBhH", U"YyNn"};
    const Answers wordless{"はい", "いいえ", "はい", "いいえ", U"", U""};
    // Each letter is shown once, in lower case and in the order of the set: jJyY becomes j, y. The
    // OK box lists Enter and then the yes letters, since those press it too. Without letters the
    // yes/no hint has no brackets at all, and the OK one keeps just Enter.
    const struct {
        const Answers &language;
        Buttons buttons;
        const char *hint;
    } rows[] = {
        {german, Buttons::YesNo, "Ja (j, y) / Nein (n)"},
        {german, Buttons::Ok, "OK (Enter, j, y)"},
        {russian, Buttons::YesNo, "Да (y, д) / Нет (n, н)"},
        {azerbaijani, Buttons::YesNo, "Hə (b, h) / Yox (y, n)"}, // upper case first, lower case shown
        {wordless, Buttons::YesNo, "はい / いいえ"},
        {wordless, Buttons::Ok, "OK (Enter)"},
    };
    // LC_CTYPE is C.UTF-8 while these rows run and is set to C after them, so that tests run later
    // in this process do not inherit it.
    for (const auto &row : rows)
        EXPECT_EQ(answer_hint(row.buttons, row.language), row.hint) << row.hint;
    (void)std::setlocale(LC_CTYPE, "C");
}

} // namespace
