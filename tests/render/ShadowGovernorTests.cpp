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

bool shadowsAfter(ShadowQuality quality, const std::vector<FrameRun>& runs) {
    ShadowGovernor g(quality);
    for (const FrameRun& r : runs)
        for (int i = 0; i < r.frames; ++i)
            g.frame(r.interval);
    return g.shadows();
}

TEST(ShadowGovernor, AutoTurnsShadowsOffOnlyWhenAWholeWindowIsTooSlow) {
    constexpr int settle = ShadowGovernor::kSettleFrames, window = ShadowGovernor::kWindowFrames;
    struct Case {
        const char* what;
        ShadowQuality quality;
        std::vector<FrameRun> runs;
        bool shadows;
    };
    const Case cases[] = {
        {"steady 60 fps", ShadowQuality::Auto, {{settle + 5 * window, 1.0 / 60}}, true},
        {"a slow load before settling", ShadowQuality::Auto, {{settle, 0.5}, {3 * window, 1.0 / 60}}, true},
        {"one long stall inside a window",
         ShadowQuality::Auto,
         {{settle, 1.0 / 60}, {1, 0.15}, {window - 1, 1.0 / 62}},
         true},
        {"steady 40 fps", ShadowQuality::Auto, {{settle + window, 1.0 / 40}}, false},
        {"40 fps for one window only, then fast again",
         ShadowQuality::Auto,
         {{settle, 1.0 / 60}, {window, 1.0 / 40}, {5 * window, 1.0 / 60}},
         false},
        {"slow but not a whole window yet", ShadowQuality::Auto, {{settle + window - 1, 1.0 / 30}}, true},
        {"always on", ShadowQuality::On, {{settle + 5 * window, 1.0 / 20}}, true},
        {"always off", ShadowQuality::Off, {{settle + 5 * window, 1.0 / 60}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shadowsAfter(c.quality, c.runs), c.shadows) << c.what;
}

TEST(ShadowGovernor, TheSettingIsReadFromItsTextAndABadOneFallsBackToAuto) {
    struct Case {
        const char* text;
        ShadowQuality want;
        bool warned;
    };
    const Case cases[] = {{nullptr, ShadowQuality::Auto, false}, {"", ShadowQuality::Auto, false},
                          {"auto", ShadowQuality::Auto, false},  {"on", ShadowQuality::On, false},
                          {"off", ShadowQuality::Off, false},    {"ON", ShadowQuality::Auto, true},
                          {"high", ShadowQuality::Auto, true}};
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(ShadowGovernor::parse(c.text, error), c.want) << (c.text ? c.text : "(unset)");
        EXPECT_EQ(!error.empty(), c.warned) << (c.text ? c.text : "(unset)");
    }
}

}  // namespace
}  // namespace rl
