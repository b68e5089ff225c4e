#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "support/ScopedAccessibility.h"
#include "ui/ScreenEffects.h"

namespace rl {

TEST(ScreenEffectsFlash, TheNotReadyFlashBlinksByDefaultAndRisesHoldsAndFadesGentlyWithReducedFlashes) {
    struct Case {
        int reduced;
        float firstAlpha;              // right after the call
        float maxStep;                 // the largest change of alpha between two frames may not exceed this
        float minSeconds, maxSeconds;  // how long it is readable (alpha above 0.5)
    };
    for (const Case& c : {Case{0, 200.0f / 255.0f, 1.0f, 0.0f, 0.2f}, Case{1, 0.0f, 0.1f, 1.0f, 2.5f}}) {
        SCOPED_TRACE(c.reduced ? "reduced flashes" : "defaults");
        AccessibilityOptions chosen;
        chosen.reducedFlashes = c.reduced;
        test::ScopedAccessibility options(chosen);
        Engine engine;
        Text* label = engine.scene().createObject("NotReady")->addComponent<Text>();
        label->gameObject()->setActive(false);
        ScreenEffects::flashLabel(label);
        EXPECT_TRUE(label->gameObject()->activeSelf());
        EXPECT_NEAR(label->color.a, c.firstAlpha, 1e-6f);
        float last = label->color.a, biggestStep = 0;
        int readable = 0;
        for (int f = 0; f < 240; ++f) {
            engine.frame(1.0 / 60);
            biggestStep = std::max(biggestStep, std::fabs(label->color.a - last));
            last = label->color.a;
            readable += label->color.a > 0.5f;
        }
        EXPECT_LE(biggestStep, c.maxStep);
        EXPECT_GE(readable / 60.0f, c.minSeconds);
        EXPECT_LE(readable / 60.0f, c.maxSeconds);
        EXPECT_NEAR(label->color.a, 0, 1e-6f) << "gone in the end";
    }
}

}  // namespace rl
