#pragma once
#include <string>

#include "platform/content/EnumNames.h"

namespace rl {

RL_ENUM(ShadowQuality, Auto, On, Half, Off)

// Chooses whether the sun casts shadows and how often its map is redrawn. On (every frame), Half (every other
// frame) and Off are fixed; Auto
// starts with a fresh map every frame, steps down to a map redrawn every other frame once a window of frames shows
// the machine cannot keep the frame rate, and turns shadows off after another such window (the first frames are
// left out: they include loading). It never steps back up, so the picture does not flicker between looks.
class ShadowGovernor {
public:
    static constexpr int kSettleFrames = 90;              // ignored at the start
    static constexpr int kWindowFrames = 120;             // averaged
    static constexpr double kSlowestInterval = 1.0 / 54;  // seconds; slower than this on average turns shadows off

    explicit ShadowGovernor(ShadowQuality quality = ShadowQuality::Auto) : quality_(quality) {}

    // The real time since the previous frame was shown. True when this frame stepped the quality down.
    bool frame(double intervalSeconds);
    bool shadows() const {
        return quality_ == ShadowQuality::On || quality_ == ShadowQuality::Half ||
               (quality_ == ShadowQuality::Auto && steps_ < 2);
    }
    // The map is redrawn every other frame only.
    bool halfRate() const {
        return quality_ == ShadowQuality::Half || (quality_ == ShadowQuality::Auto && steps_ == 1);
    }
    // Why the quality last stepped down, for the log.
    const std::string& reason() const { return reason_; }

    // "auto", "on", "half" (a map every other frame) or "off", as ROTORLINE_SHADOWS is written; anything else is
    // Auto with a warning in error.
    static ShadowQuality parse(const char* text, std::string& error);

private:
    ShadowQuality quality_;
    int steps_ = 0;  // 0 full, 1 half rate, 2 off
    int frames_ = 0, windowCount_ = 0;
    double windowSum_ = 0;
    std::string reason_;
};

}  // namespace rl
