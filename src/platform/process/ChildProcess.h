#pragma once
// Other programs run as child processes, started from an argument vector: no shell reads it, so no word of it can
// become a command, a redirection or a pattern. Their standard output and error go to a log file.
#include <string>
#include <vector>

namespace rl {

class ChildProcess {
public:
    // Starts `program` with `args` (args[0] is the name the child sees as its own), standard input from /dev/null,
    // standard output and error into `logPath` (created or emptied). The process id, or -1 with a one-line reason.
    static int start(const std::string& program, const std::vector<std::string>& args, const std::string& logPath,
                     std::string& error);
    // Waits for the next child of this process to end: its id, with its exit code (128 + the signal when a signal
    // ended it). -1 when no child is left.
    static int waitAny(int& exitCode);
    // This program's own file, to start another copy of it; empty when it cannot be found.
    static std::string selfPath();
};

}  // namespace rl
