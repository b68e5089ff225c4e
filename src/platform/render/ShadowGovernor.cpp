#include "platform/render/ShadowGovernor.h"

#include <cstdio>
#include <cstring>

namespace rl {

bool ShadowGovernor::frame(double interval) {
    if (quality_ != ShadowQuality::Auto || steps_ >= 2) return false;
    if (++frames_ <= kSettleFrames) return false;
    windowSum_ += interval;
    if (++windowCount_ < kWindowFrames) return false;
    const double mean = windowSum_ / windowCount_;
    windowSum_ = 0;
    windowCount_ = 0;
    if (mean <= kSlowestInterval) return false;
    ++steps_;
    char line[128];
    std::snprintf(line, sizeof line, "mean frame interval %.1f ms over %d frames", mean * 1000, kWindowFrames);
    reason_ = line;
    return true;
}

ShadowQuality ShadowGovernor::parse(const char* text, std::string& error) {
    if (!text || !*text || std::strcmp(text, "auto") == 0) return ShadowQuality::Auto;
    if (std::strcmp(text, "on") == 0) return ShadowQuality::On;
    if (std::strcmp(text, "half") == 0) return ShadowQuality::Half;
    if (std::strcmp(text, "off") == 0) return ShadowQuality::Off;
    error = "ROTORLINE_SHADOWS: expected auto, on, half or off; using auto";
    return ShadowQuality::Auto;
}

}  // namespace rl
