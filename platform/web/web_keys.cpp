// The keys a web browser reports, as the keys of a box.

#include "web_keys.h"

#include "utf8.h"

namespace ausweg {

Key key_from_browser(std::string_view name, bool shift, bool modifier, const Answers &language)
{
    if (modifier)
        return Key::Other;
    const struct {
        std::string_view name;
        Key key;
    } named[] = {
        {"Enter", Key::Enter},      {"Escape", Key::Escape}, {"ArrowLeft", Key::Left},
        {"ArrowRight", Key::Right}, {"ArrowUp", Key::Up},    {"ArrowDown", Key::Down},
    };
    for (const auto &row : named) {
        if (name == row.name)
            return row.key;
    }
    if (name == "Tab")
        return shift ? Key::BackTab : Key::Tab;
    // A key that types one character: Space, or a letter.
    const std::u32string characters = decode_utf8(name);
    return characters.size() == 1 ? key_from_char(characters[0], language) : Key::Other;
}

} // namespace ausweg
