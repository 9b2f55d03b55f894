// What a benchmark run measures, and the report of ausweg against its rival.
#ifndef AUSWEG_BENCH_REPORT_H
#define AUSWEG_BENCH_REPORT_H

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

struct Measure {
    double total_ms;
    double first_box_ms;
    long peak_kib;
};

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Plays one run, `play`, in a process of its own, so that the peak memory measured is
// that of this run's processes alone. `play` returns the times, or a negative total
// when the run failed; `what` names the run in the failure message.
inline Measure in_own_process(const char *what, const std::function<Measure()> &play)
{
    Measure m{-1, -1, 0};
    int fds[2];
    if (pipe(fds) != 0)
        return m;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Measure played = play();
        rusage usage{};
        getrusage(RUSAGE_CHILDREN, &usage);
        played.peak_kib = usage.ru_maxrss;
        const bool sent = write(fds[1], &played, sizeof played) == sizeof played;
        _exit(sent && played.total_ms >= 0 ? 0 : 1);
    }
    close(fds[1]);
    const bool measured = read(fds[0], &m, sizeof m) == sizeof m;
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    if (!measured || m.total_ms < 0) {
        (void)std::fprintf(stderr, "bench: a run of %s failed\n", what);
        m.total_ms = -1;
    }
    return m;
}

// The number of runs asked for on the command line, 11 by default.
inline int runs_asked(int argc, char **argv)
{
    return argc > 1 ? static_cast<int>(std::strtol(argv[1], nullptr, 10)) : 11;
}

// Measures both contenders in turn, `runs` times, and prints their medians, the rows of
// bench/run's table (prefixed "row|") and the ratios. `measure(k)` runs contender k
// (0 is ausweg) once and returns a negative total when the run failed. Returns the
// process's exit status.
inline int compare(const char *title, const char *rival, int runs, const std::function<Measure(int)> &measure)
{
    std::vector<double> total[2], first[2], peak[2];
    for (int i = 0; i < runs; ++i) {
        for (int k = 0; k < 2; ++k) {
            const Measure m = measure(k);
            if (m.total_ms < 0)
                return 1;
            total[k].push_back(m.total_ms);
            first[k].push_back(m.first_box_ms);
            peak[k].push_back(static_cast<double>(m.peak_kib));
        }
    }
    const char *names[2] = {"ausweg", rival};
    (void)std::printf("%s: shortest conversation, 20 boxes, %d runs each, medians\n", title, runs);
    (void)std::printf("%-10s %12s %14s %12s\n", "", "total ms", "first box ms", "peak KiB");
    for (int k = 0; k < 2; ++k)
        (void)std::printf("%-10s %12.1f %14.1f %12.0f\n", names[k], median(total[k]), median(first[k]),
                          median(peak[k]));
    (void)std::printf("row|%s: 20 boxes, median ms|%.1f|%.1f\n", title, median(total[0]), median(total[1]));
    (void)std::printf("row|%s: first box, median ms|%.1f|%.1f\n", title, median(first[0]), median(first[1]));
    (void)std::printf("row|%s: peak memory, KiB|%.0f|%.0f\n", title, median(peak[0]), median(peak[1]));
    (void)std::printf("%s / ausweg: total %.1fx, first box %.2fx, peak memory %.2fx\n", rival,
                      median(total[1]) / median(total[0]), median(first[1]) / median(first[0]),
                      median(peak[1]) / median(peak[0]));
    return 0;
}

#endif
