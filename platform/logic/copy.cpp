#include "copy.h"

namespace ausweg {

namespace {

constexpr std::string_view dashes = "---------------------------";

// Appends `lines` to `out`, each line break in it made `line_end`, then one `line_end`.
void append_lines(std::string &out, std::string_view lines, std::string_view line_end)
{
    for (const char c : lines) {
        if (c == '\n')
            out += line_end;
        else
            out += c;
    }
    out += line_end;
}

// A label as the button shows it: its mnemonic marks left out.
std::string without_mnemonic(std::string_view label)
{
    std::string shown;
    for (std::size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '_' && i + 1 < label.size())
            ++i;
        shown += label[i];
    }
    return shown;
}

} // namespace

std::string copied_box(std::string_view caption, std::string_view text, std::initializer_list<std::string_view> labels,
                       std::string_view line_end)
{
    std::string buttons;
    for (const std::string_view label : labels) {
        if (!buttons.empty())
            buttons += "   ";
        buttons += without_mnemonic(label);
    }
    std::string out;
    for (const std::string_view part : {caption, text, std::string_view(buttons)}) {
        append_lines(out, dashes, line_end);
        append_lines(out, part, line_end);
    }
    append_lines(out, dashes, line_end);
    return out;
}

} // namespace ausweg
