/*
 * Both entry points go through spawn, which gives the child /dev/null as input, and both wait for
 * the child so its exit status is collected. start leaves the waiting to a detached thread, while
 * output blocks its caller, reading a pipe to its end before it waits.
 */
#include "services/ProgramLauncher.h"

#include "core/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace festoria::services {

namespace {

constexpr size_t kMaxOutput = 64 * 1024;

// posix_spawn wants mutable C strings; these point into `command`, which outlives the call.
std::vector<char*> argumentVector(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const auto& argument : command)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// The program's exit status, or -1 when it did not exit normally.
int waitForExit(pid_t pid)
{
    int status = 0;
    // A signal can interrupt the wait, which is then simply repeated; any other error gives -1.
    while (waitpid(pid, &status, 0) == -1) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class FileActions {
public:
    FileActions()
    {
        posix_spawn_file_actions_init(&_actions);
        posix_spawn_file_actions_addopen(&_actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    ~FileActions() { posix_spawn_file_actions_destroy(&_actions); }
    // A copy would make two destructors destroy the same actions.
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;

    // The duplicate made in the child stays open in the new program, although the pipe's own ends
    // are close-on-exec.
    void sendStandardOutputTo(int fd) { posix_spawn_file_actions_adddup2(&_actions, fd, STDOUT_FILENO); }
    const posix_spawn_file_actions_t* get() const { return &_actions; }

private:
    posix_spawn_file_actions_t _actions;
};

// The child's id, or nullopt when it could not be started.
std::optional<pid_t> spawn(const std::vector<std::string>& command, const FileActions& actions)
{
    // With no arguments argv[0] would be a null pointer, not a program name.
    if (command.empty())
        return std::nullopt;
    std::vector<char*> argv = argumentVector(command);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], actions.get(), nullptr, argv.data(), environ) != 0)
        return std::nullopt;
    return pid;
}

}  // namespace

bool SpawnLauncher::start(const std::vector<std::string>& command)
{
    const std::optional<pid_t> pid = spawn(command, FileActions());
    if (!pid)
        return false;
    // The thread can outlive `command`, so it takes a copy of the name.
    const std::string name = command.front();
    try {
        std::thread([pid = *pid, name] {
            if (const int status = waitForExit(pid); status != 0)
                STAGE_LOG_WARN("%s ended with status %d", name.c_str(), status);
        }).detach();
    } catch (const std::system_error&) {
        // Without a thread the child cannot be waited for at its end; wait now instead.
        waitForExit(*pid);
    }
    return true;
}

std::optional<std::string> SpawnLauncher::output(const std::vector<std::string>& command)
{
    int pipeEnds[2];
    // Close-on-exec keeps both ends out of other programs started meanwhile; a write end held
    // there would delay the end of the output.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return std::nullopt;
    FileActions actions;
    actions.sendStandardOutputTo(pipeEnds[1]);
    const std::optional<pid_t> pid = spawn(command, actions);
    // The parent's write end must be closed before reading, or read would never report the end.
    close(pipeEnds[1]);
    if (!pid) {
        close(pipeEnds[0]);
        return std::nullopt;
    }
    std::string printed;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        // Output past the limit is still read, so the child does not block on a full pipe, but it
        // is dropped. The size is tested before appending, so the result can reach 65535 + 4096 =
        // 69631 bytes.
        if (printed.size() < kMaxOutput)
            printed.append(buffer, size_t(got));
    }
    close(pipeEnds[0]);
    // Waiting comes after reading: a child with more to print than the pipe holds could not exit
    // before it is read.
    if (waitForExit(*pid) != 0)
        return std::nullopt;
    return printed;
}

}  // namespace festoria::services
