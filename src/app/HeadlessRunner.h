#pragma once
#include <string>

#include "app/CommandLine.h"

namespace rl {

class InputRecording;

// Runs the game without a window in exact 1/60 s frames of simulated real time.
class HeadlessRunner {
public:
    explicit HeadlessRunner(const CommandLine& options) : options_(options) {}
    // Exit code: 0 on a clean run; otherwise a one-line reason was printed on stderr.
    int run();

private:
    long framesToRun() const;
    bool loadReplay(InputRecording& recording) const;
    const CommandLine& options_;
};

}  // namespace rl
