// Converting the program's code page 1252 texts to what a display shows.
#ifndef AUSWEG_TEXT_H
#define AUSWEG_TEXT_H

#include <string>
#include <string_view>

namespace ausweg {

// Converts code page 1252 bytes to UTF-8 for display. Line breaks (LF, CR LF, CR)
// become LF, a tab becomes a space, and control characters and the five unassigned
// bytes become U+FFFD, so that nothing in a text can steer the display.
std::string safe_utf8_from_cp1252(std::string_view cp1252);

// Converts UTF-8 to the character set of this process's locale (LC_CTYPE): unchanged
// in a UTF-8 locale, transliterated elsewhere; what cannot be represented becomes '?'.
// A German letter the character set lacks is written as German writes it without
// marks, whatever the locale: ä ö ü Ä Ö Ü as ae oe ue Ae Oe Ue, ß as ss.
std::string to_locale(std::string_view utf8);

// The same for a named character set, as iconv knows it (for example "ASCII").
std::string to_charset(std::string_view utf8, const char *charset);

// Decodes a string in the locale's character set to wide characters; an undecodable
// byte becomes '?'.
std::wstring widen(std::string_view text);

} // namespace ausweg

#endif
