// UTF-8 decoding and encoding.

#include "utf8.h"

namespace ausweg {

namespace {

// Converts UTF-8 to code points and back, with U+FFFD for what is malformed. The decoder's feed
// takes one byte at a time and keeps the partial character, the number of bytes still due and the
// range allowed for the next one. decode_utf8 and first_sequence_length both follow its verdicts,
// so a broken piece that becomes one U+FFFD in the first is measured as one piece by the second.
constexpr char32_t replacement = 0xFFFD;

// True for a value that is a character: in range and no surrogate.
bool is_character(char32_t ch)
{
    return ch <= 0x10FFFF && (ch < 0xD800 || ch > 0xDFFF);
}

} // namespace

Utf8Decoder::Verdict Utf8Decoder::feed(unsigned byte)
{
    if (missing_ > 0) {
        const bool in_range = byte >= lowest_ && byte <= highest_;
        // Narrowed bounds hold for one byte only; reset before the check is acted on, they cannot
        // leak into the next character after a rejection.
        lowest_ = 0x80;
        highest_ = 0xBF;
        if (!in_range) {
            // With nothing due any more, the same byte fed again counts as a first byte, so
            // repeating it cannot loop.
            missing_ = 0;
            return Verdict::Again;
        }
        // E2 82 AC grows from 0x2 to 0x82 to 0x20AC.
        character_ = (character_ << 6U) | (byte & 0x3FU);
        return --missing_ > 0 ? Verdict::More : Verdict::Character;
    }
    if (byte < 0x80U) {
        character_ = byte;
        return Verdict::Character;
    }
    if (byte >= 0xC2U && byte <= 0xDFU) {
        character_ = byte & 0x1FU;
        missing_ = 1;
    } else if (byte >= 0xE0U && byte <= 0xEFU) {
        character_ = byte & 0x0FU;
        missing_ = 2;
        if (byte == 0xE0U)
            lowest_ = 0xA0; // below: an overlong form
        else if (byte == 0xEDU)
            highest_ = 0x9F; // above: a surrogate
    } else if (byte >= 0xF0U && byte <= 0xF4U) {
        character_ = byte & 0x07U;
        missing_ = 3;
        if (byte == 0xF0U)
            lowest_ = 0x90; // below: an overlong form
        else if (byte == 0xF4U)
            highest_ = 0x8F; // above: beyond U+10FFFF
    } else {
        return Verdict::Dropped; // a stray continuation byte, or one no character starts with
    }
    return Verdict::More;
}

std::u32string decode_utf8(std::string_view utf8)
{
    std::u32string out;
    Utf8Decoder decoder;
    bool pending = false;
    for (size_t i = 0; i < utf8.size(); ++i) {
        switch (decoder.feed(static_cast<unsigned char>(utf8[i]))) {
        case Utf8Decoder::Verdict::More:
            pending = true;
            continue;
        case Utf8Decoder::Verdict::Character:
            out += decoder.character();
            break;
        case Utf8Decoder::Verdict::Dropped:
            out += replacement;
            break;
        case Utf8Decoder::Verdict::Again:
            out += replacement;
            // Again needs an earlier lead byte, so i is at least 1 here. E2 41 gives U+FFFD, then
            // 'A'.
            --i;
            break;
        }
        pending = false;
    }
    // Text that ends inside a character gets one U+FFFD for the whole unfinished piece, as for E2
    // 82.
    if (pending)
        out += replacement;
    return out;
}

size_t first_sequence_length(std::string_view utf8)
{
    Utf8Decoder decoder;
    for (size_t i = 0; i < utf8.size(); ++i) {
        switch (decoder.feed(static_cast<unsigned char>(utf8[i]))) {
        case Utf8Decoder::Verdict::More:
            continue;
        case Utf8Decoder::Verdict::Character:
        case Utf8Decoder::Verdict::Dropped:
            return i + 1;
        case Utf8Decoder::Verdict::Again:
            // The byte at i starts the next piece. A fresh decoder cannot answer Again to its
            // first byte, so non-empty input gives at least 1 and the loops in to_charset advance.
            return i;
        }
    }
    return utf8.size();
}

std::string encode_utf8(char32_t ch)
{
    if (!is_character(ch))
        ch = replacement;
    std::string out;
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0U | (ch >> 6U));
        out += static_cast<char>(0x80U | (ch & 0x3FU));
    } else if (ch < 0x10000) {
        // 0x20AC splits into 0x2, 0x02 and 0x2C, written as E2 82 AC.
        out += static_cast<char>(0xE0U | (ch >> 12U));
        out += static_cast<char>(0x80U | ((ch >> 6U) & 0x3FU));
        out += static_cast<char>(0x80U | (ch & 0x3FU));
    } else {
        out += static_cast<char>(0xF0U | (ch >> 18U));
        out += static_cast<char>(0x80U | ((ch >> 12U) & 0x3FU));
        out += static_cast<char>(0x80U | ((ch >> 6U) & 0x3FU));
        out += static_cast<char>(0x80U | (ch & 0x3FU));
    }
    return out;
}

} // namespace ausweg
