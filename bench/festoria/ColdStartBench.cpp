// Cold start: the built festoria run headless for one frame, from spawning the process to its
// exit, on a fresh data folder each time (a first launch). The exit comes right after the first
// frame is drawn, so this is the time to the first frame plus the teardown, an upper bound.

#include "FestoriaBench.h"
#include "ScratchFolder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kWarmUpRuns = 2;
constexpr int kRuns = 21;

// Runs the program to its end with its output discarded; throws unless it exits with 0.
void runQuietly(std::vector<std::string> args)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawnError = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawnError != 0)
        throw std::runtime_error("cannot start " + args[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(args[0] + " did not run one headless frame cleanly");
}

double firstFrameRun()
{
    const festoria_bench::ScratchFolder data;
    return festoria_bench::Bench::time([&data] {
        runQuietly({FESTORIA_EXECUTABLE, "--headless", "--frames", "1", "--log-level", "silent", "--data-dir",
                    data.path()});
    });
}

}  // namespace

FESTORIA_BENCH(cold_start)
{
    for (int run = 0; run < kWarmUpRuns; ++run)
        firstFrameRun();
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run)
        times.push_back(firstFrameRun());
    bench.report("cold_start", std::move(times));
}
