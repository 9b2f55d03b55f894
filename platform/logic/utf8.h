// UTF-8, the one way the platform reads and writes it: byte by byte as keys arrive,
// and whole strings.
#ifndef AUSWEG_UTF8_H
#define AUSWEG_UTF8_H

#include <string>
#include <string_view>

namespace ausweg {

// Puts the characters of UTF-8 bytes together one byte at a time, as a terminal sends
// them. A byte that can start no character, or a character cut short, is dropped
// without taking the byte after it along. A character is cut short by the first byte
// that no character could go on with: one out of range after the first (an overlong
// form, a surrogate, beyond U+10FFFF), as well as one that is no continuation byte. So
// what cannot be decoded is dropped in its maximal subparts, as Unicode recommends and
// the WHATWG encoding standard requires: "\xE0\x80\xAF" is three dropped bytes.
class Utf8Decoder {
  public:
    enum class Verdict {
        More,      // feed the next byte
        Character, // character() is complete
        Dropped,   // the byte was no part of any character
        Again,     // the bytes before were cut short and dropped; feed this byte again
    };

    // Takes the next byte (0 to 255).
    Verdict feed(unsigned byte);

    // The character the last Verdict::Character completed.
    char32_t character() const { return character_; }

  private:
    char32_t character_ = 0;
    unsigned lowest_ = 0x80;  // the range the next continuation byte must be in: narrower
    unsigned highest_ = 0xBF; // after some first bytes, against overlong forms and the rest
    int missing_ = 0;         // continuation bytes still to come
};

// The characters of a UTF-8 string; each maximal subpart that cannot be decoded
// becomes one U+FFFD.
std::u32string decode_utf8(std::string_view utf8);

// The length in bytes of what starts `utf8` (not empty): its first character, or the
// maximal subpart that decode_utf8 makes one U+FFFD of (at least one byte).
size_t first_sequence_length(std::string_view utf8);

// One character as UTF-8.
std::string encode_utf8(char32_t ch);

} // namespace ausweg

#endif
