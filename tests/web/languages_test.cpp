// The web page's table of languages against the program's own answers: for every
// locale the tests build, the labels and letters the page takes from its table are
// those the program takes from the installed locale; and the locales the page takes
// for a language's other scripts are the program's.

#include "answers.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <cctype>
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

// The text of a file.
std::string read_file(const char *path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// `name` without the quotes of a JSON string, if it has them. (The table's names and
// words hold no quotes or backslashes, so its JSON strings are taken as they are.)
std::string unquoted(const std::string &name)
{
    return name.size() >= 2 && name.front() == '"' && name.back() == '"' ? name.substr(1, name.size() - 2) : name;
}

// The entries of a table made by scripts/make-web-languages, by language or locale name.
std::map<std::string, Entry> read_table(const char *path)
{
    const std::string text = read_file(path);
    const std::vector<std::string> words = split(between(text, "Module.words = \"", "\";"), ';');
    std::map<std::string, Entry> table;
    for (const std::string &pair : split(between(text, "Module.languages = {", "};"), ',')) {
        const std::vector<std::string> name_index = split(pair, ':');
        const std::vector<std::string> entry = split(words.at(std::stoul(name_index.at(1))), '|');
        table[unquoted(name_index.at(0))] = {entry.at(0), entry.at(1), entry.at(2), entry.at(3)};
    }
    return table;
}

// The locales of the other scripts in such a table, by "language-script" in lower case.
std::map<std::string, std::string> read_scripts(const char *path)
{
    std::map<std::string, std::string> scripts;
    for (const std::string &pair : split(between(read_file(path), "Module.scripts = {", "};"), ',')) {
        const std::vector<std::string> tag_locale = split(pair, ':');
        scripts[unquoted(tag_locale.at(0))] = unquoted(tag_locale.at(1));
    }
    return scripts;
}

// The entry the page takes for a locale such as "de_DE.UTF-8" or "sr_RS.UTF-8@latin":
// that of its name without the character set, else of its language.
std::optional<Entry> page_entry(const std::map<std::string, Entry> &table, const std::string &locale)
{
    const size_t dot = locale.find('.');
    const size_t at = locale.find('@');
    const std::string name =
        locale.substr(0, dot) + (dot != std::string::npos && at != std::string::npos ? locale.substr(at) : "");
    for (const std::string &key : {name, name.substr(0, name.find_first_of("_@"))}) {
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

TEST(WebLanguages, TheScriptsOfThePageAreTheProgramsOwn)
{
    std::map<std::string, std::string> program;
    for (const ScriptLocale &row : script_locales()) {
        std::string tag = std::string(row.language) + "-" + row.script;
        for (char &ch : tag)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        program[tag] = row.locale;
    }
    EXPECT_EQ(read_scripts(SHIPPED_TABLE), program);
}

} // namespace
