#include "platform/services/XdgWebOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

#include "platform/core/Log.h"
#include "platform/services/WebAddress.h"

extern char** environ;

namespace rl {

XdgWebOpener::XdgWebOpener(std::string program) : program_(std::move(program)) {}

XdgWebOpener::~XdgWebOpener() {
    reapFinished();
}

bool XdgWebOpener::open(std::string_view url) {
    std::string reason;
    if (!WebAddress::isOpenable(url, &reason)) {
        Log::warning("web: refused to open \"" + WebAddress::forLog(url) + "\": " + reason);
        return false;
    }
    reapFinished();

    std::string program = program_;
    std::string address(url);
    char* argv[] = {program.data(), address.data(), nullptr};

    // The opener gets no stdin and keeps quiet on stdout (headless runs print their results there); its
    // errors still reach stderr. Signals start unblocked and at their defaults whatever the game set.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Log::error("web: cannot start " + program_ + ": " + std::strerror(error));
        return false;
    }
    children_.push_back(pid);
    Log::debug("web: opening " + WebAddress::forLog(url));
    return true;
}

void XdgWebOpener::update(double) {
    if (!children_.empty()) reapFinished();
}

void XdgWebOpener::reapFinished() {
    for (size_t i = 0; i < children_.size();) {
        int status = 0;
        const pid_t done = waitpid(children_[i], &status, WNOHANG);
        if (done == 0 || (done < 0 && errno == EINTR)) {
            ++i;
            continue;
        }
        if (done == children_[i]) {
            if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
                Log::warning("web: " + program_ + " failed with exit status " + std::to_string(WEXITSTATUS(status)));
            else if (WIFSIGNALED(status))
                Log::warning("web: " + program_ + " was stopped by signal " + std::to_string(WTERMSIG(status)));
        }
        // Collected, or no longer ours to collect (ECHILD): forget it either way.
        children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace rl
