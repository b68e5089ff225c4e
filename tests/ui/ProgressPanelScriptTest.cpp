#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/content/Resources.h"
#include "ui/ProgressPanelScript.h"
#include "ui/StageProgressUIScript.h"
#include "ui/UiWorld.h"

using namespace rl;

namespace {

// The stage panel over a content folder of its own that holds the marker template.
class StagePanel : public test::UiWorld {
protected:
    StagePanel() {
        static int counter = 0;
        content = std::filesystem::temp_directory_path() /
                  ("rl-ui-panel-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(content / "prefabs");
        std::ofstream(content / "prefabs" / "stage_marker.json") << R"({
  "name": "StageMarker",
  "components": [
    {"type": "RectTransform", "sizeDelta": [100, 100]},
    {"type": "StageProgressUIScript", "greenSprite": "@Green:Image", "barimage": "@Bar"}
  ],
  "children": [
    {"name": "Green", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
    {"name": "Bar", "components": [{"type": "RectTransform", "anchoredPosition": [0, -60]}, {"type": "Image"}]}
  ]
})";
        oldRoot = Resources::shared().contentRoot();
        Resources::shared().setContentRoot(content.string());

        GameObject* c = canvas("Hud");
        panelObject = element(c, "LevelProgress", {0, 800}, {600, 120});
        panel = panelObject->addComponent<ProgressPanelScript>();
        panel->stageProgressUIPrefab = "prefabs/stage_marker";
    }
    ~StagePanel() override {
        Resources::shared().setContentRoot(oldRoot);
        std::error_code ec;
        std::filesystem::remove_all(content, ec);
    }

    GameObject* marker(int i) const { return panel->stagesUI[static_cast<size_t>(i)].get(); }
    GameObject* bar(int i) const { return marker(i)->getComponent<StageProgressUIScript>()->barimage.get(); }
    std::vector<float> markerXs() const {
        std::vector<float> xs;
        for (size_t i = 0; i < panel->stagesUI.size(); ++i)
            xs.push_back(anchored(marker(static_cast<int>(i))).x);
        return xs;
    }

    std::filesystem::path content;
    std::string oldRoot;
    GameObject* panelObject = nullptr;
    ProgressPanelScript* panel = nullptr;
};

TEST_F(StagePanel, MarkersAreLaidOutCentredOneHundredTwentyApartWithTheirBarsHidden) {
    struct Case {
        int stages;
        std::vector<float> xs;
    };
    const Case cases[] = {{1, {120}}, {2, {0, 120}}, {4, {-240, -120, 0, 120}}, {5, {-360, -240, -120, 0, 120}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stages);
        panel->setupSatgesUI(c.stages);
        ASSERT_EQ(panel->stagesUI.size(), static_cast<size_t>(c.stages));
        EXPECT_EQ(markerXs(), c.xs);
        for (int i = 0; i < c.stages; ++i) {
            EXPECT_EQ(anchored(marker(i)).y, 0);
            EXPECT_EQ(marker(i)->transform().parent(), &panelObject->transform());
            EXPECT_FALSE(bar(i)->activeSelf());
        }
    }
}

TEST_F(StagePanel, ANewLevelLeavesNoMarkerOfThePreviousOne) {
    panel->setupSatgesUI(4);
    std::vector<Ref<GameObject>> old = panel->stagesUI;
    panel->setupSatgesUI(2);
    for (const Ref<GameObject>& m : old)
        EXPECT_FALSE(m->activeSelf()) << "still shown in the frame of the rebuild";
    frames(1);
    for (const Ref<GameObject>& m : old)
        EXPECT_FALSE(m) << "not destroyed";
    EXPECT_EQ(panelObject->transform().childCount(), 2u);
}

TEST_F(StagePanel, MarkersDropInOneAfterAnotherFromSixSecondsOn) {
    panel->setupSatgesUI(3);
    const std::vector<float> xs = markerXs();
    panel->animateStagesUIAppear();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(anchored(marker(i)), Vector2(xs[static_cast<size_t>(i)], 200));

    // Marker i starts at 6 + 2i seconds and lands 1.5 seconds later.
    double now = 0;
    auto runTo = [&](double t) {
        run(t - now);
        now = t;
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const double start = 6 + 2.0 * i;
        runTo(start - 0.05);
        EXPECT_EQ(anchored(marker(i)).y, 200) << "moved before its delay";
        if (i + 1 < 3) {
            EXPECT_EQ(anchored(marker(i + 1)).y, 200);
        }
        runTo(start + 0.75);
        EXPECT_GT(std::abs(anchored(marker(i)).y), 1) << "landed too early";
        runTo(start + 1.55);
        EXPECT_NEAR(anchored(marker(i)).y, 0, 1e-3f);
        EXPECT_NEAR(anchored(marker(i)).x, xs[static_cast<size_t>(i)], 1e-3f);
    }
}

TEST_F(StagePanel, TheBarMarksTheStageBeingPlayedAndSlidesInForLaterStages) {
    panel->setupSatgesUI(3);
    const Vector2 barPlace = anchored(bar(1));

    panel->showBar(0);
    EXPECT_TRUE(bar(0)->activeSelf());
    EXPECT_FALSE(bar(1)->activeSelf());
    EXPECT_EQ(anchored(bar(0)), barPlace) << "the first stage's bar does not slide";

    panel->showBar(1);
    EXPECT_FALSE(bar(0)->activeSelf());
    EXPECT_TRUE(bar(1)->activeSelf());
    EXPECT_FALSE(bar(2)->activeSelf());
    EXPECT_EQ(anchored(bar(1)), barPlace - Vector2(120, 0));
    run(0.55);
    EXPECT_NEAR(anchored(bar(1)).x, barPlace.x, 1e-3f);

    // Called again mid-slide it still ends on its place.
    panel->showBar(2);
    run(0.2);
    panel->showBar(2);
    run(0.55);
    EXPECT_NEAR(anchored(bar(2)).x, barPlace.x, 1e-3f);
}

TEST_F(StagePanel, ABrokenMarkerTemplateIsReportedAndLeavesEmptySlots) {
    panel->stageProgressUIPrefab = "prefabs/no_such_marker";
    panel->setupSatgesUI(3);
    EXPECT_TRUE(loggedAt(LogLevel::Error, "prefabs/no_such_marker"));
    ASSERT_EQ(panel->stagesUI.size(), 3u);
    for (const Ref<GameObject>& m : panel->stagesUI)
        EXPECT_FALSE(m);
    panel->animateStagesUIAppear();
    panel->showBar(1);
    panel->updateStageUI(1, 0.5f);
    EXPECT_TRUE(loggedAt(LogLevel::Warning, "no stage marker 1"));
    EXPECT_EQ(panelObject->transform().childCount(), 0u);
}

}  // namespace
