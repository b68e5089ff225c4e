#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/LinearProgressCanvas.h"
#include "ui/ProgressPinScript.h"
#include "ui/UiWorld.h"

using namespace rl;

namespace {

// The strip with eight pins (each with its five images) and four act pictures.
class LevelStrip : public test::UiWorld {
protected:
    LevelStrip() {
        GameObject* c = canvas("Strip");
        strip = c->addComponent<LinearProgressCanvas>();
        strip->levelLabel = text(c, "Level");
        strip->leftActImage = image(c, "Left");
        strip->rightActImage = image(c, "Right");
        strip->actImages = {"act0", "act1", "act2", "act3"};
        for (int i = 0; i < 8; ++i) {
            GameObject* p = element(c, "Pin" + std::to_string(i));
            auto* pin = p->addComponent<ProgressPinScript>();
            pin->baseImage = p->addComponent<Image>();  // on the pin's own object
            pin->completeImage = image(p, "Complete");
            pin->currentImage = image(p, "Current");
            pin->skullImage = image(p, "Skull");
            pin->airStrikeImage = image(p, "Airstrike");
            pin->baseImage->setEnabled(false);
            strip->pins.emplace_back(pin);
        }
    }

    // The shown images of a pin as letters: b(ase), d(one), c(urrent), s(kull), a(irstrike).
    std::string pinShows(int i) const {
        const ProgressPinScript& p = *strip->pins[static_cast<size_t>(i)];
        std::string s;
        if (p.baseImage->enabled()) s += 'b';
        if (p.completeImage->enabled()) s += 'd';
        if (p.currentImage->enabled()) s += 'c';
        if (p.skullImage->enabled()) s += 's';
        if (p.airStrikeImage->enabled()) s += 'a';
        return s;
    }
    std::vector<std::string> allPins() const {
        std::vector<std::string> out;
        for (int i = 0; i < 8; ++i)
            out.push_back(pinShows(i));
        return out;
    }

    LinearProgressCanvas* strip = nullptr;
};

TEST_F(LevelStrip, PinsShowDoneCurrentSkullAndTheAirstrikeOfTheFirstAct) {
    struct Case {
        int act, level, airstrike;
        std::vector<std::string> pins;
    };
    const Case cases[] = {
        {0, 3, 4, {"bd", "bd", "bd", "bc", "ba", "b", "b", "bs"}},
        {1, 3, -1, {"bd", "bd", "bd", "bc", "b", "b", "b", "bs"}},
        {0, 0, 4, {"bc", "b", "b", "b", "ba", "b", "b", "bs"}},
        {0, 4, 4, {"bd", "bd", "bd", "bd", "bca", "b", "b", "bs"}},
        {2, 7, -1, {"bd", "bd", "bd", "bd", "bd", "bd", "bd", "bcs"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("act " + std::to_string(c.act) + " level " + std::to_string(c.level));
        strip->actualise(c.act, c.level, 10, c.airstrike);
        EXPECT_EQ(allPins(), c.pins);
    }
}

TEST_F(LevelStrip, TheLabelShowsTheOverallLevelAndThePicturesThisActAndTheNext) {
    struct Case {
        int act;
        const char* left;
        const char* right;
    };
    const Case cases[] = {{0, "act0", "act1"}, {2, "act2", "act3"}, {3, "act3", "act0"}, {5, "act1", "act2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.act);
        strip->actualise(c.act, 1, 17, -1);
        EXPECT_EQ(strip->levelLabel->text, "LEVEL 17");
        EXPECT_EQ(strip->leftActImage->sprite, c.left);
        EXPECT_EQ(strip->rightActImage->sprite, c.right);
    }
}

}  // namespace
