// The web page's table of languages against the program's own answers: for every
// locale the tests build, the labels and letters the page takes from its table are
// those the program takes from the installed locale.

#include "answers.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace ausweg;

// The words a page's table gives one language or locale.
struct Entry {
    std::string yes, no, yes_letters, no_letters;
};

// `text` cut at every `separator`.
std::vector<std::string> split(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);)
        parts.push_back(part);
    return parts;
}

// The text between `before` and `after` in `text`, after `before`'s first place.
std::string between(const std::string &text, const std::string &before, const std::string &after)
{
    const size_t start = text.find(before);
    if (start == std::string::npos)
        return {};
    const size_t from = start + before.size();
    return text.substr(from, text.find(after, from) - from);
}

// The entries of a table made by scripts/make-web-languages, by language or locale
// name. (Its words hold no quotes or backslashes, so the JSON string is taken as it is.)
std::map<std::string, Entry> read_table(const char *path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    const std::vector<std::string> words = split(between(text.str(), "Module.words = \"", "\";"), ';');
    std::map<std::string, Entry> table;
    for (const std::string &pair : split(between(text.str(), "Module.languages = {", "};"), ',')) {
        const std::vector<std::string> name_index = split(pair, ':');
        const std::vector<std::string> entry = split(words.at(std::stoul(name_index.at(1))), '|');
        table[name_index.at(0)] = {entry.at(0), entry.at(1), entry.at(2), entry.at(3)};
    }
    return table;
}

// The entry the page takes for a locale such as "de_DE.UTF-8": that of its language and
// region, else of its language.
std::optional<Entry> page_entry(const std::map<std::string, Entry> &table, const std::string &locale)
{
    const std::string name = locale.substr(0, locale.find('.'));
    for (const std::string &key : {name, name.substr(0, name.find('_'))}) {
        const auto found = table.find(key);
        if (found != table.end())
            return found->second;
    }
    return std::nullopt;
}

// `letters` in UTF-8.
std::string utf8_of(const std::u32string &letters)
{
    std::string out;
    for (char32_t ch : letters)
        out += encode_utf8(ch);
    return out;
}

TEST(WebLanguages, EveryLocaleTheTestsBuildAnswersOnThePageAsInTheProgram)
{
    (void)setenv("LOCPATH", TEST_LOCPATH, 1);
    // The page's own table for the system's locales; one made the same way from the
    // tests' own locale sources for theirs.
    const std::map<std::string, Entry> shipped = read_table(SHIPPED_TABLE);
    const std::map<std::string, Entry> own = read_table(OWN_TABLE);
    for (const std::string &locale : split(TEST_LOCALES, ',')) {
        if (locale.rfind("C.", 0) == 0)
            continue; // no language: the page has no table entry for it
        std::optional<Entry> page = page_entry(own, locale);
        if (!page)
            page = page_entry(shipped, locale);
        ASSERT_TRUE(page) << locale << ": not in the page's table";
        const Answers program = answers_for_locale(locale.c_str());
        EXPECT_EQ(page->yes, program.yes) << locale;
        EXPECT_EQ(page->no, program.no) << locale;
        EXPECT_EQ(page->yes_letters, utf8_of(program.yes_letters)) << locale;
        EXPECT_EQ(page->no_letters, utf8_of(program.no_letters)) << locale;
    }
    (void)unsetenv("LOCPATH");
}

} // namespace
