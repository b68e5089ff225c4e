#pragma once
// Holds back what libraries print straight to standard error while it lives (the sound stack's probes print
// "ALSA lib ..." lines there, past SDL's log), and hands the lines to the game's log instead.
#include <string>
#include <vector>

namespace rl {

class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Restores standard error and returns the lines written meanwhile (empty when nothing could be captured).
    std::vector<std::string> release();

private:
    int saved_ = -1;  // the real standard error
    int read_ = -1;   // our end of the pipe standard error points at meanwhile
};

}  // namespace rl
