// UTF-8 as keys arrive: byte by byte, and whole strings.
#ifndef AUSWEG_UTF8_H
#define AUSWEG_UTF8_H

#include <string>
#include <string_view>

namespace ausweg {

// Puts the characters of UTF-8 bytes together one byte at a time, as a terminal sends
// them. A byte that can start no character, or a character cut short, is dropped
// without taking the byte after it along.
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
    char32_t lowest_ = 0; // the least value the bytes so far may spell, against overlong forms
    int missing_ = 0;     // continuation bytes still to come
};

// The characters of a UTF-8 string; anything undecodable becomes U+FFFD.
std::u32string decode_utf8(std::string_view utf8);

// One character as UTF-8.
std::string encode_utf8(char32_t ch);

} // namespace ausweg

#endif
