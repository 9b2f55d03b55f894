// What keys and typed lines do to a box, apart from any terminal.
#ifndef AUSWEG_KEYS_H
#define AUSWEG_KEYS_H

#include "answers.h"
#include "box.h"

#include <optional>
#include <string_view>

namespace ausweg {

enum class Key { Enter, Space, Left, Right, Up, Down, Tab, BackTab, Escape, Yes, No, Other };

// The way a box's buttons run on the screen, from the first: to the right, or to the
// left where the medium mirrors them for a right-to-left language.
enum class Direction { LeftToRight, RightToLeft };

// The key a character stands for: Enter, Space, Tab, Escape, or Yes and No for the
// letters that press them in `language`.
Key key_from_char(unsigned ch, const Answers &language);

// The ending a key asks for as an answer to a question: Yes or No; nothing for any
// other key.
std::optional<Ending> answer_of(Key key);

// The button the focus goes to for `key` among `count` buttons running in `direction`,
// from button `focus` (0 is the first; any other number for none): Tab and BackTab to
// the next and the previous one, round; Left and Up to the one on the left, Right and
// Down to the one on the right, no further. From none, a step forward comes to the
// first button and a step back to the last. Nothing for a key that moves no focus.
std::optional<int> moved_focus(int count, int focus, Key key, Direction direction);

// Applies a key to a box whose focused button is `focus` (0 is the first) and whose
// buttons run in `direction`: moves the focus as moved_focus does, or returns the
// ending the key asks for: Enter and Space press the focused button, Escape is
// Escape, Yes and No press theirs. The caller decides with result_for whether that
// ending closes the box.
std::optional<Ending> press_key(Buttons buttons, int &focus, Key key, Direction direction);

// Tells what an Escape byte read from a terminal was, from what follows it within
// the escape delay: nothing (a lone Escape, the only one that is the Escape key),
// another Escape (this one alone; the other starts anew), the rest of a CSI or SS3
// key sequence, or one more key (Alt with that key). Sequences are read whole and
// ignored, so that a key the terminal's description lacks does nothing.
class EscapeSequence {
  public:
    // What feed() was given when nothing followed in time.
    static constexpr int nothing = -1;

    enum class Verdict {
        More,             // feed the next byte
        Escape,           // a lone Escape
        EscapeAndAnother, // a lone Escape, and the byte fed is another Escape
        Ignored,          // a whole sequence, read and dropped
    };

    // Takes the next byte (or curses key code) after the Escape, or `nothing`.
    Verdict feed(int ch);

  private:
    enum class State { Start, Csi, Ss3 };
    // Longest CSI sequence read; anything longer is no key.
    static constexpr int max_length = 32;

    State state_ = State::Start;
    int length_ = 0;
};

// The ending asked for by one line typed at the plain prompt: an empty line presses
// the default (first) button; a letter that presses Yes or No in `language`, its label
// (in any case of its first letter), yes or ja press Yes, and on an OK box, which has
// no Yes, they press OK; such a letter, the label, no or nein press No; ok presses OK
// and a lone Escape is Escape. Nothing for anything else.
std::optional<Ending> line_ending(Buttons buttons, std::string_view line, const Answers &language);

// The line (UTF-8) that says what the plain prompt takes, shown before it is asked
// again after a line that did not end the box: each button's label with the letters
// of `language` that press it, "Ja (j, y) / Nein (n)"; for an OK box, Enter and the
// letters of Yes, "OK (Enter, j, y)". A letter that comes in both cases is given in
// the lower one.
std::string answer_hint(Buttons buttons, const Answers &language);

} // namespace ausweg

#endif
