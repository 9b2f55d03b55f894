#include "process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

extern char **environ;

std::vector<char *> pointers(std::vector<std::string> &strings)
{
    std::vector<char *> out;
    out.reserve(strings.size() + 1);
    for (std::string &s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

void quiet_stdio()
{
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
}

std::string run_program(const std::vector<std::string> &argv, const std::vector<std::string> &env, int *status)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = argv;
    std::vector<std::string> vars = env;
    vars.emplace_back("PATH=/usr/local/bin:/usr/bin:/bin");
    pid_t pid = -1;
    const int spawned =
        posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, pointers(args).data(), pointers(vars).data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    char buffer[4096];
    ssize_t n = 0;
    while (spawned == 0 && (n = read(fds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int wait_status = 0;
    if (spawned == 0)
        waitpid(pid, &wait_status, 0);
    if (status != nullptr)
        *status = spawned == 0 && WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    return out;
}

std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool have_program(const char *name)
{
    int status = -1;
    run_program({"sh", "-c", std::string("command -v ") + name}, {}, &status);
    return status == 0;
}
