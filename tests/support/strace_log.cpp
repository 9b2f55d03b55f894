/*
 * Sifts an strace log as plain text: lines of failed calls drop out first, then patterns pick file
 * writes, changes and sockets from the rest, so what is reported are the log's own lines in their
 * order.
 */
#include "strace_log.h"

#include <algorithm>
#include <regex>
#include <sstream>

std::vector<std::string> succeeded_calls(const std::string &log)
{
    std::vector<std::string> found;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("= -1") == std::string::npos)
            found.push_back(line);
    }
    return found;
}

std::vector<std::string> touches(const std::string &log, const Allowed &allowed)
{
    // Group 2 is the path: `openat(AT_FDCWD, "/tmp/a", O_WRONLY|O_CREAT, 0600) = 3` gives /tmp/a,
    // while an open with O_RDONLY alone does not match.
    static const std::regex writes(R"re(open(at)?\(.*"([^"]*)".*O_(WRONLY|RDWR|CREAT|TRUNC|APPEND))re");
    static const std::regex changes(
        R"re(\b(unlink|unlinkat|rename|renameat2?|mkdir|mkdirat|rmdir|link|linkat|symlink|symlinkat|truncate|chmod|fchmodat|chown)\()re");
    static const std::regex sockets(R"re(\bsocket\((AF_[A-Z0-9]+))re");
    const std::vector<std::string> &may_write = allowed.written_files;
    std::vector<std::string> found;
    for (const std::string &line : succeeded_calls(log)) {
        std::smatch write, socket;
        // The path must equal an entry of `written_files` exactly; a directory there does not
        // cover its files.
        const bool writes_a_file = std::regex_search(line, write, writes) && write[2].str().rfind("/dev/", 0) != 0 &&
                                   std::find(may_write.begin(), may_write.end(), write[2].str()) == may_write.end();
        const bool opens_a_socket =
            std::regex_search(line, socket, sockets) && !(allowed.unix_sockets && socket[1] == "AF_UNIX");
        // No allowance covers `changes`: a chmod or rename is reported even for a path in
        // `written_files` or under /dev.
        if (writes_a_file || opens_a_socket || std::regex_search(line, changes))
            found.push_back(line);
    }
    return found;
}
