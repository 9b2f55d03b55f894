// The icons' names, their marks and colours on a terminal, and which icons ring.

#include "marks.h"

namespace ausweg {

const char *icon_name(Icon icon)
{
    switch (icon) {
    case Icon::Error:
        return "error";
    case Icon::Question:
        return "question";
    case Icon::Warning:
        return "warning";
    case Icon::Information:
        return "information";
    case Icon::None:
        return "";
    }
    return "";
}

const char *icon_mark(Icon icon)
{
    switch (icon) {
    case Icon::Error:
        return "(X)";
    case Icon::Question:
        return "(?)";
    case Icon::Warning:
        return "/!\\";
    case Icon::Information:
        return "(i)";
    case Icon::None:
        return "";
    }
    return "";
}

MarkColours mark_colours(Icon icon)
{
    // Dark text on the light colours, light text on the dark ones: at least 4.5:1 in
    // the usual palettes. No bold: many terminals would brighten black to grey.
    switch (icon) {
    case Icon::Error:
        return {Colour::White, Colour::Red};
    case Icon::Question:
        return {Colour::Black, Colour::Cyan};
    case Icon::Warning:
        return {Colour::Black, Colour::Yellow};
    case Icon::Information:
        return {Colour::White, Colour::Blue};
    case Icon::None:
        break;
    }
    return {Colour::White, Colour::Black};
}

bool rings_bell(Icon icon)
{
    return icon == Icon::Error || icon == Icon::Warning || icon == Icon::Information;
}

} // namespace ausweg
