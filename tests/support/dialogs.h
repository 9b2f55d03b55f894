// The eleven dialogs of the conversation and the runs through it as the tests expect
// them, read from dialogs.txt: the one table of them for the C++ and the Python tests.
#ifndef AUSWEG_TESTS_DIALOGS_H
#define AUSWEG_TESTS_DIALOGS_H

#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace dialogs {

struct Dialog {
    int number;
    std::string text;    // code page 1252, as the program passes it
    std::string caption; // code page 1252
    unsigned style;
    bool yes_no;      // Yes and No, or OK alone
    std::string icon; // "error", "question", "warning" or "information"
    std::string text_utf8;
    std::string caption_utf8;
    std::size_t text_bytes; // length of `text` in code page 1252
};

// One box of a run and the key that answers it: "enter", "space", "y" or "n", or "*"
// where the player's answer goes.
struct Step {
    int dialog;
    std::string key;
};

// The fields of a line, split at its tabs, as the table's records are (and the other
// tab-separated lines the tests read).
std::vector<std::string> fields(const std::string &line);

// The eleven dialogs, in the order of their numbers.
const std::vector<Dialog> &all();

// Dialog number `n`, from 1.
const Dialog &number(int n);

// The boxes of a run of the table ("opening", "closing"), a step for each box.
std::vector<Step> run(const std::string &name);

// The boxes of a run with the keys a driver types, each a `Keyed` {dialog, keys} (a
// pair unless told): each key of the table through `key_of`, and `answers` in turn
// where the player chooses.
template <typename Keyed = void, typename Keys, typename KeyOf>
auto keyed_run(const std::string &name, const std::vector<Keys> &answers, KeyOf key_of)
{
    std::vector<std::conditional_t<std::is_void_v<Keyed>, std::pair<int, Keys>, Keyed>> steps;
    std::size_t next = 0;
    for (const Step &step : run(name)) {
        if (step.key != "*")
            steps.push_back({step.dialog, key_of(step.key)});
        else if (answers.empty())
            throw std::invalid_argument("dialogs: the run " + name + " needs the player's answers");
        else
            steps.push_back({step.dialog, answers[next++ % answers.size()]});
    }
    return steps;
}

// The steps of `head`, then those of `tail`.
template <typename Step> std::vector<Step> join(std::vector<Step> head, const std::vector<Step> &tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

} // namespace dialogs

#endif
