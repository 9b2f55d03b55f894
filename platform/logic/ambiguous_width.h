// Characters of East Asian ambiguous width: one column on most terminals, two on
// those set up for Chinese, Japanese or Korean text.
#ifndef AUSWEG_AMBIGUOUS_WIDTH_H
#define AUSWEG_AMBIGUOUS_WIDTH_H

namespace ausweg {

// True when `ch` is of East Asian width "A" (ambiguous) in Unicode's EastAsianWidth.txt,
// as ü, ß, the box-drawing characters and "…" are.
bool ambiguous_width(char32_t ch);

} // namespace ausweg

#endif
