// Pure decisions about boxes: the box a call asks for (its style decoded, its texts
// converted), the result of each ending, the buttons.

#include "box.h"
#include "text.h"

#include <windows.h>

#include <cstddef>
#include <utility>

namespace ausweg {

namespace {

// The value a part of a style stands for, from a table of the values it may have.
template <typename Value, size_t count>
std::optional<Value> look_up(unsigned part, const std::pair<unsigned, Value> (&table)[count])
{
    for (const auto &[bits, value] : table) {
        if (bits == part)
            return value;
    }
    return std::nullopt;
}

} // namespace

// Splits the style into its button and icon halves, each of which must match one table entry
// whole. MB_YESNO | MB_ICONQUESTION is 0x24: 0x04 gives YesNo and 0x20 gives Question.
std::optional<Style> decode_style(unsigned style)
{
    constexpr unsigned button_bits = 0x0FU;
    constexpr unsigned icon_bits = 0xF0U;
    // The lookups below see only masked bits, so a higher flag such as MB_DEFBUTTON2 (0x100) would
    // pass unnoticed without this test.
    if ((style & ~(button_bits | icon_bits)) != 0)
        return std::nullopt;
    // MB_OK is 0, so a style without button bits is an OK box.
    static constexpr std::pair<unsigned, Buttons> button_sets[] = {{MB_OK, Buttons::Ok}, {MB_YESNO, Buttons::YesNo}};
    static constexpr std::pair<unsigned, Icon> icons[] = {
        {0, Icon::None},
        {MB_ICONERROR, Icon::Error},
        {MB_ICONQUESTION, Icon::Question},
        {MB_ICONWARNING, Icon::Warning},
        {MB_ICONINFORMATION, Icon::Information},
    };
    const std::optional<Buttons> buttons = look_up(style & button_bits, button_sets);
    const std::optional<Icon> icon = look_up(style & icon_bits, icons);
    if (!buttons || !icon)
        return std::nullopt;
    return Style{*buttons, *icon};
}

std::optional<Box> requested_box(const char *text, const char *caption, unsigned style)
{
    const std::optional<Style> decoded = decode_style(style);
    if (!decoded || text == nullptr)
        return std::nullopt;
    Box box;
    box.text = safe_utf8_from_cp1252(text);
    box.caption = safe_utf8_from_cp1252(caption != nullptr ? caption : "Error");
    box.buttons = decoded->buttons;
    box.icon = decoded->icon;
    return box;
}

std::optional<int> result_for(Buttons buttons, Ending ending)
{
    const bool ok_box = buttons == Buttons::Ok;
    // A typed empty optional, because IDOK and std::nullopt have no common type for the
    // conditional expressions below.
    constexpr std::optional<int> stays_open;
    switch (ending) {
    case Ending::Ok:
        return ok_box ? IDOK : stays_open;
    case Ending::Yes:
        return ok_box ? stays_open : IDYES;
    case Ending::No:
        return ok_box ? stays_open : IDNO;
    case Ending::Escape:
    case Ending::Close:
        // Only an OK box can be dismissed; a question must be answered.
        return ok_box ? IDOK : stays_open;
    case Ending::Failed:
        // A result of 0 still ends the box; only an empty optional keeps it open.
        return 0;
    }
    return 0;
}

Ending button_ending(Buttons buttons, int index)
{
    if (buttons == Buttons::Ok)
        return Ending::Ok;
    // Any index but 0 gives No, so the caller has to keep it below button_count.
    return index == 0 ? Ending::Yes : Ending::No;
}

int button_count(Buttons buttons)
{
    return buttons == Buttons::Ok ? 1 : 2;
}

} // namespace ausweg
