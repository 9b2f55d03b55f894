// Finding out whether the terminal draws characters of East Asian ambiguous width in
// two columns, as terminals set up for Chinese, Japanese or Korean text may.
#ifndef AUSWEG_AMBIGUOUS_PROBE_H
#define AUSWEG_AMBIGUOUS_PROBE_H

#include "layout.h"

namespace ausweg {

// How long the terminal is given to report its cursor position, in milliseconds.
constexpr int cursor_report_ms = 500;

// In a Chinese, Japanese or Korean UTF-8 locale, writes one box-drawing character on
// the terminal `fd`, which curses holds, and asks where the cursor went: ambiguous
// characters take two columns when it went two columns on, or when no answer comes in
// time. Keys typed before the answer are given back to curses, in order. Elsewhere it
// asks nothing and they take one. Returns what it found, which curses counts with
// from then on too.
TerminalTraits probe_ambiguous_width(int fd);

} // namespace ausweg

#endif
