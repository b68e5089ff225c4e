#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/ShadowGovernor.h"

namespace rl {
namespace {

struct FrameRun {
    int frames;
    double interval;  // seconds
};

// 2: shadows with a fresh map every frame, 1: a map every other frame, 0: no shadows.
int levelAfter(ShadowQuality quality, const std::vector<FrameRun>& runs) {
    ShadowGovernor g(quality);
    for (const FrameRun& r : runs)
        for (int i = 0; i < r.frames; ++i)
            g.frame(r.interval);
    return g.shadows() ? (g.halfRate() ? 1 : 2) : 0;
}

TEST(ShadowGovernor, AutoStepsDownOnlyWhenAWholeWindowIsTooSlowAndNeverBackUp) {
    constexpr int settle = ShadowGovernor::kSettleFrames, window = ShadowGovernor::kWindowFrames;
    struct Case {
        const char* what;
        ShadowQuality quality;
        std::vector<FrameRun> runs;
        int level;
    };
    const Case cases[] = {
        {"steady 60 fps", ShadowQuality::Auto, {{settle + 5 * window, 1.0 / 60}}, 2},
        {"a slow load before settling", ShadowQuality::Auto, {{settle, 0.5}, {3 * window, 1.0 / 60}}, 2},
        {"one long stall inside a window",
         ShadowQuality::Auto,
         {{settle, 1.0 / 60}, {1, 0.15}, {window - 1, 1.0 / 62}},
         2},
        {"one slow window", ShadowQuality::Auto, {{settle + window, 1.0 / 40}}, 1},
        {"two slow windows", ShadowQuality::Auto, {{settle + 2 * window, 1.0 / 40}}, 0},
        {"one slow window, then fast again",
         ShadowQuality::Auto,
         {{settle, 1.0 / 60}, {window, 1.0 / 40}, {5 * window, 1.0 / 60}},
         1},
        {"off stays off when fast again",
         ShadowQuality::Auto,
         {{settle, 1.0 / 60}, {2 * window, 1.0 / 40}, {5 * window, 1.0 / 60}},
         0},
        {"slow but not a whole window yet", ShadowQuality::Auto, {{settle + window - 1, 1.0 / 30}}, 2},
        {"always on, every frame", ShadowQuality::On, {{settle + 5 * window, 1.0 / 20}}, 2},
        {"always at half rate", ShadowQuality::Half, {{settle + 5 * window, 1.0 / 20}}, 1},
        {"always off", ShadowQuality::Off, {{settle + 5 * window, 1.0 / 60}}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(levelAfter(c.quality, c.runs), c.level) << c.what;
}

TEST(ShadowGovernor, TheSettingIsReadFromItsTextAndABadOneFallsBackToAuto) {
    struct Case {
        const char* text;
        ShadowQuality want;
        bool warned;
    };
    const Case cases[] = {{nullptr, ShadowQuality::Auto, false}, {"", ShadowQuality::Auto, false},
                          {"auto", ShadowQuality::Auto, false},  {"on", ShadowQuality::On, false},
                          {"off", ShadowQuality::Off, false},    {"half", ShadowQuality::Half, false},
                          {"ON", ShadowQuality::Auto, true},     {"high", ShadowQuality::Auto, true}};
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(ShadowGovernor::parse(c.text, error), c.want) << (c.text ? c.text : "(unset)");
        EXPECT_EQ(!error.empty(), c.warned) << (c.text ? c.text : "(unset)");
    }
}

}  // namespace
}  // namespace rl
