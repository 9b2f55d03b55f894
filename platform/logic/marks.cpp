// The icons' names, their marks and colours on a terminal, and which kinds alert.

#include "marks.h"

namespace ausweg {
namespace {

// All an icon brings beside its picture.
struct Look {
    const char *name;
    const char *mark;
    MarkColours colours;
    bool alerts;
};

// The look of `icon`. Dark text on the light colours, light text on the dark ones: at
// least 4.5:1 in the usual palettes. No bold: many terminals would brighten black to
// grey. No icon has no name, no mark and alerts no one.
Look look_of(Icon icon)
{
    switch (icon) {
    case Icon::Error:
        return {"error", "(X)", {Colour::White, Colour::Red}, true};
    case Icon::Question:
        return {"question", "(?)", {Colour::Black, Colour::Cyan}, false};
    case Icon::Warning:
        return {"warning", "/!\\", {Colour::Black, Colour::Yellow}, true};
    case Icon::Information:
        return {"information", "(i)", {Colour::White, Colour::Blue}, true};
    case Icon::None:
        break;
    }
    return {"", "", {Colour::White, Colour::Black}, false};
}

} // namespace

const char *icon_name(Icon icon)
{
    return look_of(icon).name;
}

const char *icon_mark(Icon icon)
{
    return look_of(icon).mark;
}

MarkColours mark_colours(Icon icon)
{
    return look_of(icon).colours;
}

bool alerts(Icon icon)
{
    return look_of(icon).alerts;
}

} // namespace ausweg
