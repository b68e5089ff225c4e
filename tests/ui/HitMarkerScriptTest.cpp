#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "support/ScopedAccessibility.h"
#include "ui/HitMarkerScript.h"

namespace rl {

namespace {

struct HitMarkerWorld : testing::Test {
    Engine engine;
    HitMarkerScript* marker = nullptr;

    void SetUp() override {
        GameObject* crosshair = engine.scene().createObject("Crosshair");
        marker = crosshair->addComponent<HitMarkerScript>();
        for (Ref<Image>* image : {&marker->hitImage, &marker->killImage}) {
            GameObject* o = engine.scene().createObject("Mark", &crosshair->transform());
            o->setActive(false);
            *image = o->addComponent<Image>();
        }
        engine.frame(1.0 / 60);
    }
    bool shown() const {
        return marker->hitImage->gameObject()->activeSelf() || marker->killImage->gameObject()->activeSelf();
    }
    // Frames the mark stays up after it was asked for.
    int framesShown() {
        int n = 0;
        while (shown() && n < 600) {
            engine.frame(1.0 / 60);
            ++n;
        }
        return n;
    }
};

}  // namespace

TEST_F(HitMarkerWorld, TheOptionsSwitchTheMarksOffOrHoldThemSteadyAndTheDefaultsKeepThemBrief) {
    struct Case {
        const char* what;
        int hitMarks, reducedFlashes;
        bool kill;
        int minFrames, maxFrames;  // how long the mark stays; 0 and 0: never shown
    };
    const Case cases[] = {
        {"a hit, defaults", 1, 0, false, 7, 8},
        {"a kill, defaults", 1, 0, true, 18, 19},
        {"a hit, marks off", 0, 0, false, 0, 0},
        {"a kill, marks off", 0, 0, true, 0, 0},
        {"a hit, reduced flashes", 1, 1, false, 30, 31},
        {"a kill, reduced flashes", 1, 1, true, 30, 31},
        {"a kill, marks off and reduced flashes", 0, 1, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScopedAccessibility options(AccessibilityOptions{});
        options.options().hitMarks = c.hitMarks;
        options.options().reducedFlashes = c.reducedFlashes;
        c.kill ? marker->showKill() : marker->showHit();
        EXPECT_EQ(shown(), c.maxFrames > 0);
        const int frames = framesShown();
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
    }
}

TEST_F(HitMarkerWorld, WithReducedFlashesAStreamOfHitsShowsOneSteadyMarkInsteadOfAStrobe) {
    // A hit every 10 frames for two seconds: by default the mark blinks on and off with them; with reduced
    // flashes it stays lit throughout.
    for (int reduced = 0; reduced <= 1; ++reduced) {
        SCOPED_TRACE(reduced ? "reduced flashes" : "defaults");
        test::ScopedAccessibility options(AccessibilityOptions{});
        options.options().reducedFlashes = reduced;
        int dark = 0;
        for (int f = 0; f < 120; ++f) {
            if (f % 10 == 0) marker->showHit();
            dark += !shown();
            engine.frame(1.0 / 60);
        }
        if (reduced) {
            EXPECT_EQ(dark, 0);
        } else {
            EXPECT_GT(dark, 20);
        }
        framesShown();
    }
}

}  // namespace rl
