// The answers of locales as the program decides them, for the web page's table of
// languages (scripts/make-web-languages): a native tool, not part of the page.
//
// Reads one locale a line on standard input, its name and the LC_MESSAGES values
// yesexpr, noexpr, yesstr and nostr (UTF-8), separated by tabs, and writes for each
// the name and what answers_from makes of them, "yes|no|yes letters|no letters", by a
// tab. Ends with status 1 and a message when the input is not of that form.
//
// With --scripts, writes instead the languages that have a locale of another script,
// one a line: the language, the script and that locale, separated by tabs.

#include "answers.h"
#include "utf8.h"

#include <locale.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

// `line` cut at every tab.
std::vector<std::string> fields_of(const std::string &line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

// `letters` in UTF-8.
std::string utf8_of(const std::u32string &letters)
{
    std::string out;
    for (char32_t ch : letters)
        out += ausweg::encode_utf8(ch);
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--scripts") == 0) {
        for (const ausweg::ScriptLocale &row : ausweg::script_locales())
            std::cout << row.language << '\t' << row.script << '\t' << row.locale << '\n';
        return 0;
    }
    if (argc != 1) {
        (void)std::fputs("usage: web_answers [--scripts] < locales\n", stderr);
        return 1;
    }
    // The labels capitalised by the character rules of Unicode, as in C.UTF-8.
    locale_t ctype = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    if (ctype == nullptr) {
        (void)std::fputs("web_answers: cannot open the locale C.UTF-8\n", stderr);
        return 1;
    }
    std::string line;
    int status = 0;
    while (std::getline(std::cin, line)) {
        const std::vector<std::string> fields = fields_of(line);
        if (fields.size() != 5) {
            (void)std::fprintf(stderr, "web_answers: not a locale's name and four values: %s\n", line.c_str());
            status = 1;
            break;
        }
        const ausweg::Answers answers = ausweg::answers_from(fields[1], fields[2], fields[3], fields[4], ctype);
        std::cout << fields[0] << '\t' << answers.yes << '|' << answers.no << '|' << utf8_of(answers.yes_letters) << '|'
                  << utf8_of(answers.no_letters) << '\n';
    }
    freelocale(ctype);
    return status;
}
