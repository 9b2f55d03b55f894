// What a box is: styles and results.

#include "box.h"
#include "dialogs.h"
#include "marks.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

using namespace ausweg;

/*** Styles and results ***/

TEST(DecodeStyle, GivesEachDialogOfTheProgramItsButtonsAndIcon)
{
    // The program's own dialogs are the input here, so a dialog added with a style that cannot be
    // decoded, or with buttons or an icon other than it declares, fails under its number.
    for (const dialogs::Dialog &dialog : dialogs::all()) {
        const std::optional<Style> style = decode_style(dialog.style);
        // Stops the test before an empty optional is read below.
        ASSERT_TRUE(style) << "dialog " << dialog.number;
        EXPECT_EQ(style->buttons == Buttons::YesNo, dialog.yes_no) << "dialog " << dialog.number;
        EXPECT_EQ(icon_name(style->icon), dialog.icon) << "dialog " << dialog.number;
    }
}

TEST(DecodeStyle, AcceptsEachButtonSetWithEachIcon)
{
    // The button set is in the low four bits and the icon in the next four: MB_YESNO is 0x4 and
    // MB_ICONQUESTION 0x20, so together they are 0x24.
    const struct {
        unsigned style;
        Buttons buttons;
        Icon icon;
    } valid[] = {
        {MB_OK, Buttons::Ok, Icon::None},
        {MB_OK | MB_ICONERROR, Buttons::Ok, Icon::Error},
        {MB_OK | MB_ICONQUESTION, Buttons::Ok, Icon::Question},
        {MB_OK | MB_ICONWARNING, Buttons::Ok, Icon::Warning},
        {MB_OK | MB_ICONINFORMATION, Buttons::Ok, Icon::Information},
        {MB_YESNO, Buttons::YesNo, Icon::None},
        {MB_YESNO | MB_ICONERROR, Buttons::YesNo, Icon::Error},
        {MB_YESNO | MB_ICONQUESTION, Buttons::YesNo, Icon::Question},
        {MB_YESNO | MB_ICONWARNING, Buttons::YesNo, Icon::Warning},
        {MB_YESNO | MB_ICONINFORMATION, Buttons::YesNo, Icon::Information},
    };
    for (const auto &row : valid) {
        const std::optional<Style> style = decode_style(row.style);
        ASSERT_TRUE(style) << std::hex << row.style;
        EXPECT_EQ(style->buttons, row.buttons) << std::hex << row.style;
        EXPECT_EQ(style->icon, row.icon) << std::hex << row.style;
    }
}

TEST(DecodeStyle, RejectsEveryOtherBit)
{
    // Values from 0x100 to 0x40000 have a low byte of zero, which alone is a valid OK box without
    // an icon, so the higher bit must be what rejects them. The last row does the same with the
    // valid 0x24 and the topmost bit.
    const unsigned rejected[] = {
        0x1,     // OK/Cancel
        0x2,     // Abort/Retry/Ignore
        0x3,     // Yes/No/Cancel
        0x5,     // Retry/Cancel
        0x6,     // Cancel/Try/Continue
        0xF,     // no such button set
        0x50,    // no such icon
        0x80,    // user icon
        0xF0,    // no such icon
        0x100,   // second button is the default
        0x1000,  // system modal
        0x4000,  // help button
        0x40000, // topmost
        0x24 | 0x80000000U,
    };
    for (unsigned style : rejected)
        EXPECT_FALSE(decode_style(style)) << std::hex << style;
}

TEST(ResultFor, MapsEveryEndingOfEveryBox)
{
    // An OK box can be dismissed by Escape or closing and still gives IDOK, but a yes/no box has
    // to be answered. Nothing and 0 are different results: nothing keeps the box open, while 0
    // ends it as failed.
    const struct {
        Buttons buttons;
        Ending ending;
        std::optional<int> result; // nothing: the box stays open
    } rows[] = {
        {Buttons::Ok, Ending::Ok, IDOK},
        {Buttons::Ok, Ending::Escape, IDOK},
        {Buttons::Ok, Ending::Close, IDOK},
        {Buttons::Ok, Ending::Yes, std::nullopt},
        {Buttons::Ok, Ending::No, std::nullopt},
        {Buttons::Ok, Ending::Failed, 0},
        {Buttons::YesNo, Ending::Yes, IDYES},
        {Buttons::YesNo, Ending::No, IDNO},
        {Buttons::YesNo, Ending::Escape, std::nullopt},
        {Buttons::YesNo, Ending::Close, std::nullopt},
        {Buttons::YesNo, Ending::Ok, std::nullopt},
        {Buttons::YesNo, Ending::Failed, 0},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(result_for(row.buttons, row.ending), row.result)
            << static_cast<int>(row.buttons) << "/" << static_cast<int>(row.ending);
    }
}

} // namespace
