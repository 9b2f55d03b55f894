/*
 * Reads the expected dialogs and runs out of one tab-separated table file and hands them to the
 * tests as typed values. Each reader goes through records(), which splits the lines with fields(),
 * keeps those of one kind and checks their width. The dialogs are parsed once and kept for the
 * life of the process, while a run is read from the file again at each call. A table that does not
 * fit ends in an exception, not in a partial result.
 */
#include "dialogs.h"

#include <fstream>
#include <sstream>

namespace dialogs {

std::vector<std::string> fields(const std::string &line)
{
    std::vector<std::string> out;
    std::istringstream in(line);
    // A tab at the very end adds no empty field: "a\t" gives one field, "a\t\tb" gives three, and
    // an empty line gives none.
    for (std::string field; std::getline(in, field, '\t');)
        out.push_back(field);
    return out;
}

namespace {

// A text of the table with its "\n" turned into line feeds.
std::string unescaped(std::string text)
{
    // The step of one passes the line feed just put in, so the search goes on behind it.
    for (size_t at = 0; (at = text.find("\\n", at)) != std::string::npos; ++at)
        text.replace(at, 2, "\n");
    return text;
}

// The code page 1252 bytes of a UTF-8 text of Latin-1 letters, as the table holds.
std::string code_page_1252(const std::string &utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
        } else if ((lead == 0xC2 || lead == 0xC3) && i + 1 < utf8.size()) {
            const auto next = static_cast<unsigned char>(utf8[++i]);
            // The lead byte gives the top two bits, the next byte the lower six: 0xC3 0xA4 becomes
            // 0xC0 | 0x24, which is 0xE4.
            out += static_cast<char>(((lead & 0x1FU) << 6U) | (next & 0x3FU));
        } else {
            throw std::runtime_error("dialogs: a letter outside code page 1252 in \"" + utf8 + "\"");
        }
    }
    return out;
}

// The records of the table of one kind ("dialog", "step"), each without its kind.
std::vector<std::vector<std::string>> records(const std::string &kind, size_t size)
{
    std::ifstream in(DIALOGS_FILE);
    if (!in)
        throw std::runtime_error("dialogs: cannot read " DIALOGS_FILE);
    std::vector<std::vector<std::string>> out;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> record = fields(line);
        if (record.empty() || record.front() != kind)
            continue;
        // One more than `size`, since the kind is still the first field here.
        if (record.size() != size + 1)
            throw std::runtime_error("dialogs: a line of " DIALOGS_FILE " with the wrong number of fields: " + line);
        record.erase(record.begin());
        out.push_back(record);
    }
    return out;
}

std::vector<Dialog> read_dialogs()
{
    std::vector<Dialog> out;
    for (const std::vector<std::string> &f : records("dialog", 7)) {
        const std::string caption = unescaped(f[5]);
        const std::string text = unescaped(f[6]);
        out.push_back({std::stoi(f[0]), code_page_1252(text), code_page_1252(caption),
                       static_cast<unsigned>(std::stoul(f[1], nullptr, 16)), f[2] == "yesno", f[3], text, caption,
                       std::stoul(f[4])});
        // number() finds a dialog by its position, so the numbers must run 1, 2, 3 without a gap.
        if (out.back().number != static_cast<int>(out.size()))
            throw std::runtime_error("dialogs: dialog " + f[0] + " out of order in " DIALOGS_FILE);
    }
    return out;
}

} // namespace

const std::vector<Dialog> &all()
{
    // Read at the first call only; when reading throws, nothing is kept and the next call tries
    // again.
    static const std::vector<Dialog> table = read_dialogs();
    return table;
}

const Dialog &number(int n)
{
    // For 0 the index wraps round to a huge value, so at() throws for it as for a number past the
    // end.
    return all().at(static_cast<size_t>(n - 1));
}

std::vector<Step> run(const std::string &name)
{
    std::vector<Step> steps;
    for (const std::vector<std::string> &f : records("step", 4)) {
        // The third field is a repeat count: with 3 there, the same step goes in three times in a
        // row.
        if (f[0] == name)
            steps.insert(steps.end(), std::stoul(f[2]), Step{std::stoi(f[1]), f[3]});
    }
    if (steps.empty())
        throw std::runtime_error("dialogs: no run " + name + " in " DIALOGS_FILE);
    return steps;
}

} // namespace dialogs
