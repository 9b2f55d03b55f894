// Reading UTF-16 text, as Windows stores it, into UTF-8.
#ifndef AUSWEG_TESTS_UTF16_H
#define AUSWEG_TESTS_UTF16_H

#include <string>

// UTF-8 of UTF-16 code units, pairs of surrogates joined; a lone one becomes U+FFFD.
std::string utf8_of(const std::u16string &units);

#endif
