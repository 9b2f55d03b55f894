// Drawing a box on the terminal the boxes hold.
#ifndef AUSWEG_TERMINAL_DRAW_H
#define AUSWEG_TERMINAL_DRAW_H

#include "box.h"
#include "layout.h"
#include "terminal_session.h"

#include <string>

namespace ausweg {

// Paints the box laid out as `layout` on a cleared screen of `terminal`, with the mark
// of `icon` and button `focus` focused, the cursor on it.
void draw(const TerminalSession &terminal, const BoxLayout &layout, Icon icon, const std::wstring &mark, int focus);

} // namespace ausweg

#endif
