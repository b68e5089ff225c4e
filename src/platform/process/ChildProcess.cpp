/*
 * Starts programs with posix_spawn and collects their endings with waitpid. No state is kept
 * between calls, so the process id from start is what ties a child to a later waitAny. A caller
 * can start several children and then call waitAny until it gives -1.
 */
#include "platform/process/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace rl {

int ChildProcess::start(const std::string& program, const std::vector<std::string>& args, const std::string& logPath,
                        std::string& error) {
    if (args.empty()) {
        error = "no arguments for " + program;
        return -1;
    }
    // The pointers borrow the strings of args, which outlive the spawn call; the list has to end
    // in a null pointer.
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        error = "cannot prepare a child process";
        return -1;
    }
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Has to follow the open of standard output: the actions run in order, and both streams then
    // share one file position, so neither overwrites the other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = "cannot start " + program + ": " + std::strerror(rc);
        return -1;
    }
    return static_cast<int>(pid);
}

int ChildProcess::waitAny(int& exitCode) {
    int status = 0;
    pid_t pid;
    do {
        pid = ::waitpid(-1, &status, 0);
    } while (pid < 0 && errno == EINTR);
    if (pid < 0) return -1;
    // A child that exits with 3 gives 3; one ended by signal 9 gives 128 + 9 = 137.
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    return static_cast<int>(pid);
}

std::string ChildProcess::selfPath() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

}  // namespace rl
