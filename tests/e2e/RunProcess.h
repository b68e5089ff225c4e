#pragma once
// Runs the game binary for end-to-end tests and captures what it printed.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>

namespace rl::test {

struct ProcessResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// environment: words for env(1) placed before the binary, e.g. "-u DISPLAY XDG_DATA_HOME=/tmp/x".
inline ProcessResult runGame(const std::string& arguments, const std::string& environment = "") {
    std::string command =
        std::string("SDL_AUDIODRIVER=dummy env ") + environment + " '" + ROTORLINE_BINARY + "' " + arguments + " 2>&1";
    ProcessResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), n);
    int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline std::string freshDir(const std::string& name) {
    // The process id keeps runs of the suite that share a temp dir (several build trees) out of each other's way.
    std::string dir = testing::TempDir() + "rotorline-e2e-" + name + "-" + std::to_string(getpid());
    std::string cmd = "rm -rf '" + dir + "'";
    if (std::system(cmd.c_str()) != 0) return dir;
    return dir;
}

}  // namespace rl::test
