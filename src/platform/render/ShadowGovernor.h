#pragma once
#include <string>

#include "platform/content/EnumNames.h"

namespace rl {

RL_ENUM(ShadowQuality, Auto, On, Off)

// Chooses whether the sun casts shadows. On and Off are fixed; Auto starts with shadows and turns them off for
// the rest of the run once a window of frames shows the machine cannot keep the frame rate with them (the load's
// first frames are left out: they include loading). It never turns them back on, so the picture does not flicker
// between the two looks.
class ShadowGovernor {
public:
    static constexpr int kSettleFrames = 90;              // ignored at the start
    static constexpr int kWindowFrames = 120;             // averaged
    static constexpr double kSlowestInterval = 1.0 / 54;  // seconds; slower than this on average turns shadows off

    explicit ShadowGovernor(ShadowQuality quality = ShadowQuality::Auto) : quality_(quality) {}

    // The real time since the previous frame was shown. True when this frame turned shadows off.
    bool frame(double intervalSeconds);
    bool shadows() const { return quality_ == ShadowQuality::On || (quality_ == ShadowQuality::Auto && !turnedOff_); }
    // Why shadows went off, for the log; empty while they are on.
    const std::string& reason() const { return reason_; }

    // "auto", "on" or "off" (as ROTORLINE_SHADOWS is written); anything else is Auto with a warning in error.
    static ShadowQuality parse(const char* text, std::string& error);

private:
    ShadowQuality quality_;
    bool turnedOff_ = false;
    int frames_ = 0, windowCount_ = 0;
    double windowSum_ = 0;
    std::string reason_;
};

}  // namespace rl
