// The keys curses reports, named as a box takes them.

#include "curses_keys.h"

#include <curses.h>
#include <gtest/gtest.h>

namespace {

using namespace ausweg;

// The answers of the C locale, that of these tests (CMakeLists.txt): y, j and n.
const Answers c_locale = answers_for_locale("C");

TEST(KeyFromCurses, NamesTheKeysABoxTakes)
{
    const struct {
        int key;
        Key expected;
    } rows[] = {
        {'\r', Key::Enter},       {'\n', Key::Enter},       {KEY_ENTER, Key::Enter}, {' ', Key::Space},
        {'\t', Key::Tab},         {KEY_BTAB, Key::BackTab}, {KEY_LEFT, Key::Left},   {KEY_RIGHT, Key::Right},
        {0x1B, Key::Escape},      {'y', Key::Yes},          {'Y', Key::Yes},         {'j', Key::Yes},
        {'J', Key::Yes},          {'n', Key::No},           {'N', Key::No},          {'x', Key::Other},
        {'o', Key::Other},        {0x03, Key::Other},       {0xFC, Key::Other},      {0xB9, Key::Other},
        {KEY_UP, Key::Up},        {KEY_DOWN, Key::Down},    {KEY_F(1), Key::Other},  {KEY_MOUSE, Key::Other},
        {KEY_RESIZE, Key::Other}, {ERR, Key::Other},        {0x179, Key::Other},
    };
    for (const auto &row : rows)
        EXPECT_EQ(key_from_curses(row.key, c_locale), row.expected) << row.key;
}

TEST(KeyFromCurses, PutsUtf8LettersTogetherByteByByte)
{
    // In the C locale of this test (CMakeLists.txt): y, j and n answer; ü and ｙ do not.
    const struct {
        std::vector<int> bytes;
        Key last; // the key of the last byte; all before are no key yet
    } rows[] = {
        {{0xC3, 0xBC}, Key::Other}, // ü
        {{0xEF, 0xBD, 0x99}, Key::Other},
        {{0xC3, 'j'}, Key::Yes}, // a character cut short keeps the key after it
        {{0xBC, 'n'}, Key::No},
    };
    for (const auto &row : rows) {
        Utf8Decoder pending;
        for (size_t i = 0; i + 1 < row.bytes.size(); ++i)
            EXPECT_EQ(key_from_curses(row.bytes[i], pending, c_locale), Key::Other);
        EXPECT_EQ(key_from_curses(row.bytes.back(), pending, c_locale), row.last);
    }
}

} // namespace
