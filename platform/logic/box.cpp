// Pure decisions about boxes: the box a call asks for (its style decoded, its texts
// converted), the result of each ending, the buttons and their labels.

#include "box.h"
#include "environment.h"
#include "text.h"

#include <windows.h>

#include <cstring>

namespace ausweg {

std::optional<Style> decode_style(unsigned style)
{
    constexpr unsigned button_bits = 0x0FU;
    constexpr unsigned icon_bits = 0xF0U;
    if ((style & ~(button_bits | icon_bits)) != 0)
        return std::nullopt;

    Style decoded{};
    switch (style & button_bits) {
    case MB_OK:
        decoded.buttons = Buttons::Ok;
        break;
    case MB_YESNO:
        decoded.buttons = Buttons::YesNo;
        break;
    default:
        return std::nullopt;
    }
    switch (style & icon_bits) {
    case 0:
        decoded.icon = Icon::None;
        break;
    case MB_ICONERROR:
        decoded.icon = Icon::Error;
        break;
    case MB_ICONQUESTION:
        decoded.icon = Icon::Question;
        break;
    case MB_ICONWARNING:
        decoded.icon = Icon::Warning;
        break;
    case MB_ICONINFORMATION:
        decoded.icon = Icon::Information;
        break;
    default:
        return std::nullopt;
    }
    return decoded;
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
        return 0;
    }
    return 0;
}

Ending button_ending(Buttons buttons, int index)
{
    if (buttons == Buttons::Ok)
        return Ending::Ok;
    return index == 0 ? Ending::Yes : Ending::No;
}

int button_count(Buttons buttons)
{
    return buttons == Buttons::Ok ? 1 : 2;
}

YesNoLabels yes_no_labels(const char *lc_all, const char *lc_messages, const char *lang)
{
    const char *chosen = nullptr;
    for (const char *value : {lc_all, lc_messages, lang}) {
        if (is_set(value)) {
            chosen = value;
            break;
        }
    }
    if (chosen != nullptr && std::strncmp(chosen, "de", 2) == 0)
        return {"Ja", "Nein"};
    return {"Yes", "No"};
}

YesNoLabels yes_no_labels()
{
    return yes_no_labels(environment("LC_ALL"), environment("LC_MESSAGES"), environment("LANG"));
}

} // namespace ausweg
