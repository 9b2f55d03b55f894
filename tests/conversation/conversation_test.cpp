// The conversation in WinMain, played against a scripted MessageBoxA that records
// every call.

#include "dialogs.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// One recorded call. Text and caption are copied, so the record stays valid whatever the caller
// does with its buffers afterwards.
struct Call {
    HWND owner;
    std::string text;
    std::string caption;
    UINT style;
};

// What the scripted MessageBoxA answers, in order, and what it was called with.
std::vector<int> answers;
// Index of the next unread answer. It stops at answers.size(), which is how a test can tell that
// the script was used up.
size_t next_answer = 0;
std::vector<Call> calls;

// Longest conversation a script may cause before the test gives up on it.
constexpr size_t max_calls = 1000;

// Thrown by the scripted MessageBoxA when a conversation runs away.
struct Runaway {};

} // namespace

extern "C" int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    // Checked before recording, so 1000 calls are kept and the next one throws, up through WinMain
    // into play().
    if (calls.size() >= max_calls)
        throw Runaway{};
    calls.push_back({hWnd, lpText, lpCaption, uType});
    if (next_answer < answers.size())
        return answers[next_answer++];
    // Past the script: fail, as the platform does when it cannot show a box.
    return 0;
}

namespace {

struct Played {
    int result;
    std::vector<Call> calls;
};

// Runs WinMain once against `script`. The script, its index and the records are shared with
// MessageBoxA, so all three are reset first and no run sees traces of an earlier one.
Played play(std::vector<int> script, LPSTR command_line = const_cast<char *>(""))
{
    answers = std::move(script);
    next_answer = 0;
    calls.clear();
    static char instance_tag;
    try {
        const int result = WinMain(reinterpret_cast<HINSTANCE>(&instance_tag), nullptr, command_line, 10);
        // Returns a copy of the records, because the next play() clears the shared ones.
        return {result, calls};
    } catch (const Runaway &) {
        ADD_FAILURE() << "the conversation did not end after " << max_calls << " boxes";
        return {-1, calls};
    }
}

// The dialog numbers of the calls, after checking that each call is exactly one of the
// eleven dialogs (0 where it is none).
std::vector<int> transcript(const std::vector<Call> &recorded)
{
    std::vector<int> numbers;
    for (const Call &call : recorded) {
        // Stays 0 unless text, caption, style and a null owner all match, so one wrong field shows
        // up as a 0 at that box's place.
        int number = 0;
        for (const dialogs::Dialog &dialog : dialogs::all()) {
            if (call.text == dialog.text && call.caption == dialog.caption && call.style == dialog.style &&
                call.owner == nullptr)
                number = dialog.number;
        }
        numbers.push_back(number);
    }
    return numbers;
}

std::vector<int> repeat(int value, int times)
{
    return std::vector<int>(static_cast<size_t>(times), value);
}

std::vector<int> join(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> all;
    for (const auto &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The closing run from dialog 6, each question answered with `answer`, each OK box with
// IDOK, and the farewell with `farewell`.
std::vector<int> closing_answers(int answer, int farewell = IDOK)
{
    // This local list hides the script of the same name that MessageBoxA reads.
    std::vector<int> answers;
    for (const dialogs::Step &step : dialogs::run("closing"))
        answers.push_back(dialogs::number(step.dialog).yes_no ? answer : IDOK);
    // The farewell is the last step, so its answer replaces whatever the loop chose; the run must
    // not be empty.
    answers.back() = farewell;
    return answers;
}

std::vector<int> closing_dialogs()
{
    std::vector<int> numbers;
    for (const dialogs::Step &step : dialogs::run("closing"))
        numbers.push_back(step.dialog);
    return numbers;
}

struct Case {
    const char *name;
    std::vector<int> script;
    std::vector<int> dialogs;
    int result;
};

// GoogleTest calls this to print a parameter, so a failure shows the case's name instead of its
// raw bytes.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

class Conversation : public ::testing::TestWithParam<Case> {};

TEST_P(Conversation, ShowsExactlyTheseBoxes)
{
    const Case &c = GetParam();
    const Played run = play(c.script);
    EXPECT_EQ(transcript(run.calls), c.dialogs);
    EXPECT_EQ(run.result, c.result);
    // Catches a conversation that ends early. One that runs on past the script gets 0 from
    // MessageBoxA and shows up in the transcript instead.
    EXPECT_EQ(next_answer, c.script.size()) << "the script was not used up";
}

// The first answer of a script is for dialog 1, then each pair is for dialogs 2 and 3. No, Yes
// leads to the closing run; Yes, Yes shows 5, and No to dialog 3 shows 4, each taking one IDOK
// before dialog 2 returns. A 0 at dialog 3 acts like Yes, a 0 at dialog 2 alone asks again with no
// box between, and two zeros end with result 0. FailedBoxesOutsideTheLoopAreIgnored spells out its
// closing answers, 4 + 12 zeros and one IDOK, so it relies on that run having 17 steps.
const Case cases[] = {
    {"ShortestRun", join({{IDOK, IDNO, IDYES}, closing_answers(IDYES)}), join({{1, 2, 3}, closing_dialogs()}), IDOK},
    {"AnswersToTheClosingQuestionsChangeNothing", join({{IDOK, IDNO, IDYES}, closing_answers(IDNO)}),
     join({{1, 2, 3}, closing_dialogs()}), IDOK},
    {"YesYesAsksAgainAfterDialog5", join({{IDOK, IDYES, IDYES, IDOK, IDNO, IDYES}, closing_answers(IDYES)}),
     join({{1, 2, 3, 5, 2, 3}, closing_dialogs()}), IDOK},
    {"NoToTheSecondQuestionAsksAgainAfterDialog4",
     join({{IDOK, IDYES, IDNO, IDOK, IDNO, IDNO, IDOK, IDNO, IDYES}, closing_answers(IDYES)}),
     join({{1, 2, 3, 4, 2, 3, 4, 2, 3}, closing_dialogs()}), IDOK},
    {"EveryKindOfPassInTurn",
     join({{IDOK, IDNO, IDNO, IDOK, IDYES, IDYES, IDOK, IDYES, IDNO, IDOK, IDYES, IDYES, IDOK, IDNO, IDYES},
           closing_answers(IDNO)}),
     join({{1, 2, 3, 4, 2, 3, 5, 2, 3, 4, 2, 3, 5, 2, 3}, closing_dialogs()}), IDOK},
    {"FailedFarewellReturnsZero", join({{IDOK, IDNO, IDYES}, closing_answers(IDYES, 0)}),
     join({{1, 2, 3}, closing_dialogs()}), 0},
    {"FarewellResultIsPassedOn", join({{IDOK, IDNO, IDYES}, closing_answers(IDYES, IDYES)}),
     join({{1, 2, 3}, closing_dialogs()}), IDYES},
    {"FailedBoxesOutsideTheLoopAreIgnored", join({{0, IDNO, IDYES, 0, 0, 0, 0}, repeat(0, 12), {IDOK}}),
     join({{1, 2, 3}, closing_dialogs()}), IDOK},
    {"BothQuestionsFailingEndsAtOnce", {IDOK, 0, 0}, {1, 2, 3}, 0},
    {"BothQuestionsFailingInALaterPassEndsAtOnce", {IDOK, IDYES, IDNO, IDOK, 0, 0}, {1, 2, 3, 4, 2, 3}, 0},
    {"FailedFirstQuestionShowsNothingAndAsksAgain", join({{IDOK, 0, IDYES, IDNO, IDYES}, closing_answers(IDYES)}),
     join({{1, 2, 3, 2, 3}, closing_dialogs()}), IDOK},
    {"FailedSecondQuestionCountsAsNotNo", join({{IDOK, IDYES, 0, IDOK, IDNO, 0}, closing_answers(IDYES)}),
     join({{1, 2, 3, 5, 2, 3}, closing_dialogs()}), IDOK},
};

// The case names become part of the test names, so they must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Scripts, Conversation, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case> &info) { return info.param.name; });

TEST(Conversation, LongLoopsComeBackToDialog2EveryTime)
{
    std::vector<int> script = {IDOK};
    std::vector<int> expected = {1};
    for (int pass = 0; pass < 100; ++pass) {
        // Passes 0, 3, 6 and so on to 99 go through dialog 5, 34 of the 100, and the other 66
        // through dialog 4. At three boxes a pass that makes 300, well below max_calls.
        const bool via_five = pass % 3 == 0;
        script.insert(script.end(), {via_five ? IDYES : IDNO, via_five ? IDYES : IDNO, IDOK});
        expected.insert(expected.end(), {2, 3, via_five ? 5 : 4});
    }
    script.insert(script.end(), {IDNO, IDYES});
    expected.insert(expected.end(), {2, 3});
    script = join({script, closing_answers(IDYES)});
    expected = join({expected, closing_dialogs()});

    const Played run = play(script);
    EXPECT_EQ(transcript(run.calls), expected);
    EXPECT_EQ(run.result, IDOK);
}

TEST(Conversation, DoesNotReadTheCommandLine)
{
    // A command line that cannot be read: any look at it ends the test with a fault.
    const long page = sysconf(_SC_PAGESIZE);
    void *guard = mmap(nullptr, static_cast<size_t>(page), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(guard, MAP_FAILED);
    const Played run = play(join({{IDOK, IDNO, IDYES}, closing_answers(IDYES)}), static_cast<LPSTR>(guard));
    EXPECT_EQ(transcript(run.calls), join({{1, 2, 3}, closing_dialogs()}));
    EXPECT_EQ(run.result, IDOK);
    munmap(guard, static_cast<size_t>(page));
}

TEST(Dialogs, TextsHaveTheirByteCounts)
{
    // Checks the expected texts themselves: size() counts bytes, so a character of several bytes
    // counts more than once.
    for (const dialogs::Dialog &dialog : dialogs::all())
        EXPECT_EQ(dialog.text.size(), dialog.text_bytes) << "dialog " << dialog.number;
    EXPECT_EQ(dialogs::number(6).caption.size(), 39U);
}

} // namespace
