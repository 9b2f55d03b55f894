// Finding out whether the terminal draws characters of East Asian ambiguous width in
// two columns, as terminals set up for Chinese, Japanese or Korean text may.
#ifndef AUSWEG_AMBIGUOUS_PROBE_H
#define AUSWEG_AMBIGUOUS_PROBE_H

namespace ausweg {

// How long the terminal is given to report its cursor position, in milliseconds.
constexpr int cursor_report_ms = 500;

// In a Chinese, Japanese or Korean UTF-8 locale, writes one box-drawing character on
// the terminal `fd`, which curses holds, and asks where the cursor went; the layout
// counts ambiguous characters as two columns when it went two columns on, or when no
// answer comes in time. Keys typed before the answer are given back to curses, in
// order. Elsewhere it does nothing.
void probe_ambiguous_width(int fd);

} // namespace ausweg

#endif
