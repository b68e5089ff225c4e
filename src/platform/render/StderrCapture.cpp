#include "platform/render/StderrCapture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace rl {

StderrCapture::StderrCapture() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    std::fflush(stderr);
    saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved_ < 0 || dup2(fds[1], STDERR_FILENO) < 0) {
        if (saved_ >= 0) close(saved_);
        saved_ = -1;
        close(fds[0]);
        close(fds[1]);
        return;
    }
    close(fds[1]);
    read_ = fds[0];
}

StderrCapture::~StderrCapture() {
    release();
}

std::vector<std::string> StderrCapture::release() {
    std::vector<std::string> lines;
    if (saved_ < 0) return lines;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
    // The write end is closed now, so reading stops at what was written; a full pipe loses only the rest.
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(read_, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    close(read_);
    read_ = -1;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace rl
