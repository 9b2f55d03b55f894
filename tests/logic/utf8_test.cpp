// UTF-8 put together byte by byte, as keys arrive from a terminal.

#include "utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace ausweg;

// The characters the decoder makes of `bytes`, fed one at a time; a dropped byte as '?'.
std::u32string fed(const std::string &bytes)
{
    Utf8Decoder decoder;
    std::u32string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        switch (decoder.feed(static_cast<unsigned char>(bytes[i]))) {
        case Utf8Decoder::Verdict::More:
            break;
        case Utf8Decoder::Verdict::Character:
            out += decoder.character();
            break;
        case Utf8Decoder::Verdict::Dropped:
            out += U'?';
            break;
        case Utf8Decoder::Verdict::Again:
            out += U'?';
            --i;
            break;
        }
    }
    return out;
}

TEST(Utf8Decoder, PutsCharactersTogetherAndDropsStrayBytesAlone)
{
    const struct {
        const char *name;
        std::string bytes;
        std::u32string characters;
    } rows[] = {
        {"Ascii", "yn", U"yn"},
        {"TwoBytes", "\xD0\xB4", U"д"},
        {"ThreeBytes", "\xEF\xBD\x99", U"ｙ"},
        {"FourBytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"StrayContinuation", "\xB9y", U"?y"},
        {"CutShortByAKey", "\xD0n", U"?n"},
        {"CutShortThreeBytes", "\xEF\xBDo", U"?o"},
        {"CutShortFourBytes", "\xF0\x9F\x98y", U"?y"},
        // What cannot be decoded is dropped in its maximal subparts: a first byte whose
        // next byte no character goes on with is one, and each byte after it another.
        {"Overlong", "\xC0\xAFy", U"??y"},
        {"OverlongThreeBytes", "\xE0\x80\xAF", U"???"},
        {"OverlongFourBytes", "\xF0\x8F\xBF\xBFy", U"????y"},
        {"Surrogate", "\xED\xA0\x80", U"???"},
        {"BeyondUnicode", "\xF4\x90\x80\x80", U"????"},
        {"LastOfEachRange", "\xE0\xA0\x80\xED\x9F\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
         U"\u0800\uD7FF\U00010000\U0010FFFF"},
        {"Latin1Byte",
         "\xFC"
         "n",
         U"?n"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(fed(row.bytes), row.characters) << row.name;
}

// Whole strings are cut where the decoder cuts them: each piece one character or one
// U+FFFD.
TEST(Utf8, FirstSequenceIsWhatDecodingMakesOneCharacterOf)
{
    const struct {
        std::string bytes;
        size_t length;
    } rows[] = {
        {"y", 1},
        {"\xD0\xB4n", 2},
        {"\xF0\x9F\x98\x80", 4},
        {"\xB9y", 1},
        {"\xEF\xBDo", 2},
        {"\xE0\x80\xAF", 1},
        {"\xED\xA0\x80", 1},
        {"\xF4\x90\x80\x80", 1},
        {"\xF0\x9F\x98", 3},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(first_sequence_length(row.bytes), row.length) << row.bytes;
        EXPECT_EQ(decode_utf8(row.bytes.substr(0, row.length)).size(), 1U) << row.bytes;
    }
    EXPECT_EQ(decode_utf8("a\xE0\x80\xAF"
                          "b"),
              U"a\uFFFD\uFFFD\uFFFDb");
}

TEST(Utf8, EncodesWhatItDecodes)
{
    for (char32_t ch : {U'y', U'é', U'д', U'ｙ', U'\U0001F600'})
        EXPECT_EQ(decode_utf8(encode_utf8(ch)), std::u32string(1, ch));
    EXPECT_EQ(decode_utf8("a\xD0"), U"a\uFFFD");
    EXPECT_EQ(encode_utf8(0xD800), "\xEF\xBF\xBD");
}

} // namespace
