// The Windows program's own message box under Wine: the program's code page 1252 texts
// through MessageBoxA on that code page and as UTF-16 through MessageBoxW on every
// other, exactly, however long.

#include "windows_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace windows_fixtures;

// Western European (in the C locale and a German one), Japanese, Russian, and UTF-8:
// Wine gives a language without an ANSI code page of its own (Hindi) 65001, which is
// what Windows 10 and 11 run on with "UTF-8 for worldwide language support". (Wine
// takes the code page from the Unix locale at every start, over its registry's value.)
const CodePage code_pages[] = {
    {"C", 1252}, {"de_DE.UTF-8", 1252}, {"ja_JP.UTF-8", 932}, {"ru_RU.UTF-8", 1251}, {"hi_IN.UTF-8", 65001},
};

std::string locale_name(const ::testing::TestParamInfo<CodePage> &info)
{
    std::string name = info.param.locale;
    return name.substr(0, name.find('.'));
}

class UnderWineOnCodePage : public UnderWine, public ::testing::WithParamInterface<CodePage> {};

TEST_P(UnderWineOnCodePage, ShortestRunShowsEveryTextAsWritten)
{
    const std::vector<WineStep> steps =
        join(run("opening"), run("closing", {{"Return"}, {"y"}, {"n"}, {"Tab", "Return"}}));
    const std::vector<TracedCall> calls = play(steps, 1, GetParam().locale);
    expect_calls(calls, steps, GetParam().number);
    ASSERT_EQ(calls.size(), 20U);
    EXPECT_EQ(calls[1].result, 7); // IDNO
    EXPECT_EQ(calls[2].result, 6); // IDYES
    EXPECT_EQ(calls.back().result, 1);
}

INSTANTIATE_TEST_SUITE_P(Locales, UnderWineOnCodePage, ::testing::ValuesIn(code_pages), locale_name);

struct LongText {
    CodePage code_page;
    size_t bytes;
    // The caption's bytes; without, the program's usual caption, of 21 characters.
    std::optional<size_t> caption_bytes = std::nullopt;
};

constexpr CodePage japanese{"ja_JP.UTF-8", 932};

// Texts that fit the box's stack buffer and texts far longer (a buffer under a page holds
// at most 2048 UTF-16 units), on both routes. (On 1252 the bytes go to MessageBoxA as
// they are, and Wine's shows at most 32766 of them, one UNICODE_STRING's worth.) On
// another code page, text and caption each with its terminating zero just around the
// stack buffer's 1024 units: 1024 fit on the stack, 1025 do not; and around 2048 units,
// the buffer's size in bytes.
const LongText long_texts[] = {
    {{"C", 1252}, 100},
    {{"C", 1252}, 5000},
    {{"C", 1252}, 32766},
    {japanese, 100},
    {japanese, 5000},
    {japanese, 100000},
    // 1022, 1023, 1024 and 1025 units, beside the usual caption's 22.
    {japanese, 999},
    {japanese, 1000},
    {japanese, 1001},
    {japanese, 1002},
    // 1023, 1024 and 1025 units, the caption taking almost all.
    {japanese, 1, 1020},
    {japanese, 1, 1021},
    {japanese, 1, 1022},
    // 1024 units: an empty text, halves, an empty caption; and 1025.
    {japanese, 0, 1022},
    {japanese, 511, 511},
    {japanese, 512, 511},
    {japanese, 1022, 0},
    {japanese, 1023, 0},
    // 2048 and 2049 units.
    {japanese, 2025},
    {japanese, 2026},
    {japanese, 1, 2045},
};

void PrintTo(const LongText &text, std::ostream *out)
{
    *out << text.bytes << " bytes";
    if (text.caption_bytes)
        *out << " and a caption of " << *text.caption_bytes;
    *out << " on ";
    PrintTo(text.code_page, out);
}

std::string long_text_name(const ::testing::TestParamInfo<LongText> &info)
{
    const std::string locale = info.param.code_page.locale;
    std::string name = locale.substr(0, locale.find('.')) + "_" + std::to_string(info.param.bytes);
    if (info.param.caption_bytes)
        name += "_caption_" + std::to_string(*info.param.caption_bytes);
    return name;
}

class LongTextUnderWine : public UnderWine, public ::testing::WithParamInterface<LongText> {};

// The box's own text and caption are read back by the program that shows it (programs/
// long_text_box.cpp), which ends with status 0 only when it held both whole and was
// answered OK, and is ended by its stack guard when the box writes past its buffer.
TEST_P(LongTextUnderWine, BoxHoldsTheWholeText)
{
    const LongText &text = GetParam();
    std::vector<std::string> args = {LONG_TEXT_BOX, std::to_string(text.bytes)};
    if (text.caption_bytes)
        args.push_back(std::to_string(*text.caption_bytes));
    const SessionOptions options = wine(args, text.code_page.locale);
    PtySession session(options);
    EXPECT_EQ(ending(session.wait_exit(60s)), exited(0))
        << "1: the box ended other than with OK; 2: it held another text or caption; 3: no box came up";
    const std::vector<TracedCall> calls = traced_calls(read_file(options.error_file));
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_EQ(calls[0].code_page, text.code_page.number);
    EXPECT_EQ(calls[0].wide, text.code_page.number != 1252);
    EXPECT_EQ(calls[0].result, 1);
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongTextUnderWine, ::testing::ValuesIn(long_texts), long_text_name);

} // namespace
