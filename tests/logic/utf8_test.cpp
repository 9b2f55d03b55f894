// UTF-8 put together byte by byte, as keys arrive from a terminal.

#include "utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace ausweg;

// The characters the decoder makes of `bytes`, fed one at a time; a dropped byte as '?'.
std::u32string fed(const std::string &bytes)
{
    // One decoder takes all the bytes, because it keeps the unfinished character between calls.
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
            // The byte cut an unfinished character short but was not used itself, so the index
            // steps back and the loop feeds it again: for D0 6E, the 'n' first gives '?' and then
            // itself. The loop ends only if the decoder does not keep answering Again to the same
            // byte.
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
        // Each length at the edges of its range, one row each, and the bytes just past.
        {"LastAscii", "\x7F", U"\u007F"},
        {"FirstContinuationAlone", "\x80y", U"?y"},
        {"LastContinuationAlone", "\xBFy", U"?y"},
        {"LastOverlongOfTwoBytes", "\xC1\xBFy", U"??y"},
        {"FirstOfTwoBytes", "\xC2\x80", U"\u0080"},
        {"LastOfTwoBytes", "\xDF\xBF", U"\u07FF"},
        {"ThreeByteFormOfATwoByteCharacter", "\xE0\x82\x80y", U"???y"},
        {"LastOverlongOfThreeBytes", "\xE0\x9F\xBFy", U"???y"},
        {"FirstOfThreeBytes", "\xE0\xA0\x80", U"\u0800"},
        {"LastBeforeTheSurrogatesLead", "\xEC\xBF\xBF", U"\uCFFF"},
        {"LastBeforeSurrogates", "\xED\x9F\xBF", U"\uD7FF"},
        {"FirstSurrogate", "\xED\xA0\x80y", U"???y"},
        {"LastSurrogate", "\xED\xBF\xBFy", U"???y"},
        {"FirstAfterSurrogates", "\xEE\x80\x80", U"\uE000"},
        {"LastOfThreeBytes", "\xEF\xBF\xBF", U"\uFFFF"},
        {"LastOverlongOfFourBytes", "\xF0\x8F\xBF\xBFy", U"????y"},
        {"FirstOfFourBytes", "\xF0\x90\x80\x80", U"\U00010000"},
        {"InsideFourBytes", "\xF1\x80\x80\x80\xF3\xBF\xBF\xBF", U"\U00040000\U000FFFFF"},
        {"LastOfFourBytes", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"FirstBeyondUnicode", "\xF4\x90\x80\x80y", U"????y"},
        {"FirstByteBeyondUnicode", "\xF5\x80\x80\x80y", U"????y"},
        {"FiveByteForm", "\xF8\x88\x80\x80\x80y", U"?????y"},
        {"LastByte", "\xFFy", U"?y"},
        {"CutShortAtTheFirstContinuationOfThree", "\xE0\xA0y", U"?y"},
        {"CutShortAtTheLastContinuationOfFour", "\xF4\x8F\xBFy", U"?y"},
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
        {"\xE0\xA0", 2},
        {"\xF4\x8F\xBF", 3},
        {"\xE0\x82\x80", 1},
        {"\xC1\xBF", 1},
        {"\xC2\x80", 2},
        {"\xF0\x8F\xBF\xBF", 1},
        {"\xF0\x90\x80\x80", 4},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(first_sequence_length(row.bytes), row.length) << row.bytes;
        EXPECT_EQ(decode_utf8(row.bytes.substr(0, row.length)).size(), 1U) << row.bytes;
    }
    // Whole strings, the maximal subparts of what cannot be decoded one U+FFFD each,
    // a character cut short at the very end of the input too.
    const struct {
        std::string bytes;
        std::u32string characters;
    } strings[] = {
        {"a\xE0\x80\xAF"
         "b",
         U"a\uFFFD\uFFFD\uFFFDb"},
        {"a\xE0\x82\x80", U"a\uFFFD\uFFFD\uFFFD"},
        {"a\xD0", U"a\uFFFD"},
        {"a\xE0\xA0", U"a\uFFFD"},
        {"a\xEF\xBF", U"a\uFFFD"},
        {"a\xED\x9F", U"a\uFFFD"},
        {"a\xF0\x90", U"a\uFFFD"},
        {"a\xF0\x9F\x98", U"a\uFFFD"},
        {"a\xF4\x8F\xBF", U"a\uFFFD"},
        {"a\xE0", U"a\uFFFD"},
        {"a\xF0", U"a\uFFFD"},
        {"a\xED\xA0", U"a\uFFFD\uFFFD"},
        {"a\xF4\x90\x80", U"a\uFFFD\uFFFD\uFFFD"},
        {"\xF0\x9F\x98\xF0\x9F\x98\x80", U"\uFFFD\U0001F600"},
    };
    for (const auto &row : strings)
        EXPECT_EQ(decode_utf8(row.bytes), row.characters) << row.bytes;
}

TEST(Utf8, EncodesWhatItDecodes)
{
    for (char32_t ch : {U'y', U'é', U'д', U'ｙ', U'\U0001F600'})
        EXPECT_EQ(decode_utf8(encode_utf8(ch)), std::u32string(1, ch));
    // Here a character cut off by the end of the text becomes U+FFFD, whereas fed() adds nothing
    // for it.
    EXPECT_EQ(decode_utf8("a\xD0"), U"a\uFFFD");
    EXPECT_EQ(encode_utf8(0xD800), "\xEF\xBF\xBD");
}

} // namespace
