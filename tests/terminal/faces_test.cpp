// How the boxes are drawn cell by cell: only the focused button in reverse video,
// the shadow in it only where colours are used, the caption and the focus bold.

#include "pty_session.h"
#include "terminal_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace terminal_driver;

struct Terminal {
    const char *name;
    std::vector<std::string> env;
    bool colour; // colours used: the box casts a shadow
};

void PrintTo(const Terminal &terminal, std::ostream *os)
{
    *os << terminal.name;
}

const Terminal terminals[] = {
    {"Colour", {"TERM=xterm", "LANG=C.UTF-8"}, true},
    {"NoColor", {"TERM=xterm", "LANG=C.UTF-8", "NO_COLOR=1"}, false},
    {"Monochrome", {"TERM=xterm-mono", "LANG=C.UTF-8"}, false},
};

// The number of columns `utf8` takes (every character of the boxes' buttons takes one).
int columns(const std::string &utf8)
{
    int count = 0;
    for (const char ch : utf8)
        count += (static_cast<unsigned char>(ch) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

// True when every cell of `face` is drawn reversed and bold.
bool focused(const Screen &screen, const std::string &face)
{
    const auto [row, col] = screen.find(face);
    if (row < 0)
        return false;
    for (int c = col; c < col + columns(face); ++c) {
        if (!screen.attributes(row, c).reverse || !screen.attributes(row, c).bold)
            return false;
    }
    return true;
}

// The reversed cells other than those of `face`, each said as "row,column 'character'":
// inside the frame, or outside it too where `shadow` is false.
std::vector<std::string> stray_reversed(const Screen &screen, const std::string &face, bool shadow)
{
    const auto [face_row, face_col] = screen.find(face);
    const auto [top, left] = screen.find("┌");
    const auto [bottom, right] = screen.find("┘");
    std::vector<std::string> stray;
    for (int r = 0; r < screen.rows(); ++r) {
        for (int c = 0; c < screen.cols(); ++c) {
            const bool on_face = r == face_row && c >= face_col && c < face_col + columns(face);
            const bool in_frame = r >= top && r <= bottom && c >= left && c <= right;
            if (screen.attributes(r, c).reverse && !on_face && (in_frame || !shadow))
                stray.push_back(std::to_string(r) + "," + std::to_string(c) + " '" +
                                std::string(1, static_cast<char>(screen.at(r, c))) + "'");
        }
    }
    return stray;
}

// True when the box casts a shadow: reversed cells just right of the frame and just
// below it.
bool casts_shadow(const Screen &screen)
{
    const auto [bottom, right] = screen.find("┘");
    return bottom + 1 < screen.rows() && right + 1 < screen.cols() && screen.attributes(bottom, right + 1).reverse &&
           screen.attributes(bottom + 1, right).reverse;
}

class Faces : public ::testing::TestWithParam<Terminal> {};

// An OK box, then a question with the focus on Yes and moved to No by Tab: each time the
// focused button alone is reversed inside the frame, and nothing else anywhere without
// colours; the caption is bold.
TEST_P(Faces, OnlyTheFocusedButtonIsReversedAndTheShadowOnlyInColour)
{
    const Terminal &terminal = GetParam();
    SessionOptions options;
    options.env = terminal.env;
    PtySession session(options);
    Boxes boxes(session);
    const struct {
        int dialog;
        std::string keys; // typed before the check, on the same box
        const char *face;
        const char *caption;
    } checks[] = {
        {1, "", "[ OK ]", "ERROR"},
        {2, "", "[ Yes ]", "Frage"},
        {2, tab, "[ No ]", "Frage"},
        {2, tab, "[ Yes ]", "Frage"},
    };
    int shown = 0;
    for (const auto &check : checks) {
        if (check.dialog != shown) {
            if (shown != 0)
                session.type(enter);
            boxes.expect(check.dialog);
            if (HasFatalFailure())
                return;
            shown = check.dialog;
        }
        session.type(check.keys);
        const std::string face = check.face;
        ASSERT_TRUE(session.wait_until([&](const Screen &screen) { return focused(screen, face); }))
            << terminal.name << ": " << face << " is not drawn reversed and bold:\n"
            << session.screen().dump();
        const Screen &screen = session.screen();
        for (const std::string &cell : stray_reversed(screen, face, terminal.colour))
            ADD_FAILURE() << terminal.name << ", " << face << " focused: reversed cell at " << cell << "\n"
                          << screen.dump();
        EXPECT_EQ(casts_shadow(screen), terminal.colour) << terminal.name << ": shadow";
        const auto [row, col] = screen.find(check.caption);
        ASSERT_GE(row, 0) << screen.dump();
        EXPECT_TRUE(screen.attributes(row, col).bold) << terminal.name << ": caption not bold";
        EXPECT_FALSE(screen.attributes(row, col).reverse) << terminal.name << ": caption reversed";
    }
}

INSTANTIATE_TEST_SUITE_P(Terminal, Faces, ::testing::ValuesIn(terminals),
                         [](const ::testing::TestParamInfo<Terminal> &info) { return info.param.name; });

} // namespace
