#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/GameFlowWorld.h"
#include "platform/input/Input.h"
#include "platform/spline/Spline.h"
#include "platform/ui/Text.h"
#include "stage/SplineEditorScript.h"
#include "stage/StageController.h"

using namespace rl;
using namespace rl::test::gameflow;

namespace {

// The first act level with its paths written in its own file, as the game's levels are.
const std::string kLevel = R"({
  "name": "Act0Level0",
  "components": [{"type": "LevelController", "levelType": "Common", "decreaseFog": false, "stagesObject": "@Stages"}],
  "children": [
    {"name": "Stages", "children": [
      {"name": "S1",
       "components": [{"type": "StageController", "flowSpline": "@Stages/S1/Flow", "lookAtSpline": "@Stages/S1/Look"}],
       "children": [
         {"name": "Flow", "components": [{"type": "Spline", "controlPoints": [[0, 10, 0], [0, 10, 50], [0, 10, 100]]}]},
         {"name": "Look", "components": [{"type": "Spline", "controlPoints": [[0, 0, 20], [0.0, 0, 7e1], [0, 0, 120]]}]}
       ]}
    ]}
  ]
}
)";
const std::string kMovedPoint = "[0.0, 0, 7e1]";

}  // namespace

class SplineEditing : public GameFlowWorld {
protected:
    void SetUp() override {
        GameFlowWorld::SetUp();
        writeLevel(levelPath(0, 0), kLevel);
        storeBeforeBoot({{"tutorialState", 1}});
        boot(AdFill::Never, [&] {
            gc->showEditorCanvas = true;
            GameObject* canvas = gc->editorCanvas.get();
            editor = canvas->addComponent<SplineEditorScript>();
            editor->gameController = gc;
            status = canvas->scene().createObject("Status", &canvas->transform())->addComponent<Text>();
            editor->statusLabel = status;
        });
        ASSERT_TRUE(launch());
        ASSERT_TRUE(runUntil([&] { return stage() && stage()->stageState == StageState::Edit; }, 8));
        frame();  // the editor finds the paused stage's points
    }

    StageController* stage() { return level() ? level()->currentStageController.get() : nullptr; }
    Spline* look() { return stage()->lookAtSpline.get(); }
    std::string file() { return rl::test::TempDir::read(dir / ("content/" + levelPath(0, 0) + ".json")); }

    // A mouse drag from the look-at point's picture by (dx, dy) pixels, one frame per step.
    void dragLookPoint(int index, float dx, float dy = 0, int button = 0) {
        const Vector3 world = look()->transform().position() + look()->definedPoints()[static_cast<size_t>(index)];
        const Vector3 at = mainCam->worldToScreenPoint(world);
        ASSERT_GT(at.z, 0);
        InputState& input = Input::state();
        input.mouseMove({at.x + 3, at.y - 2});  // a few pixels off still picks it
        input.mouseButton(true, button);
        frame();
        ASSERT_TRUE(editor->isDragging());
        for (int step = 1; step <= 4; ++step) {
            const float f = static_cast<float>(step) / 4;
            input.mouseMove({at.x + 3 + dx * f, at.y - 2 + dy * f});
            frame();
        }
        input.mouseButton(false, button);
        frame();
        EXPECT_FALSE(editor->isDragging());
    }

    SplineEditorScript* editor = nullptr;
    Text* status = nullptr;
};

TEST_F(SplineEditing, ADraggedPointIsSavedAsOnlyItsNumbersAndTheLevelComesBackFromTheFile) {
    const Vector3 before = look()->definedPoints()[1];
    dragLookPoint(1, 60);
    const Vector3 after = look()->definedPoints()[1];
    EXPECT_GT(std::fabs(after.x - before.x), 1.0f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);  // across the ground at its height
    const Ref<GameObject> oldLevel(level()->gameObject());

    gc->onSaveEditSplines();  // the window's SAVE button
    const std::string saved = file();
    const size_t at = kLevel.find(kMovedPoint);
    const size_t end = saved.find(']', at) + 1;
    EXPECT_EQ(saved.substr(0, at), kLevel.substr(0, at));
    EXPECT_EQ(saved.substr(end), kLevel.substr(at + kMovedPoint.size()));
    const std::optional<Json> point = Json::parse(saved.substr(at, end - at));
    ASSERT_TRUE(point.has_value()) << saved.substr(at, end - at);
    EXPECT_NEAR((*point)[0].asDouble(), after.x, 6e-4);
    EXPECT_NEAR((*point)[1].asDouble(), 0, 0);
    EXPECT_NEAR((*point)[2].asDouble(), after.z, 6e-4);
    EXPECT_NE(status->text.find("saved levels/act0_0"), std::string::npos) << status->text;

    // Reloaded from the new file, back on the menu with the copter home (the paused stage no longer holds the
    // rig), and paused for editing again once it is launched.
    run(0.5);
    EXPECT_EQ(levelObjects(), 1);
    EXPECT_EQ(gc->gameState, GameState::LevelActive);
    EXPECT_EQ(rig->transform().position(), menuRigPose->transform().position());
    ASSERT_NE(level(), nullptr);
    EXPECT_EQ(oldLevel.get(), nullptr);
    ASSERT_TRUE(launch());
    ASSERT_TRUE(runUntil([&] { return stage()->stageState == StageState::Edit; }, 8));
    EXPECT_NEAR(look()->definedPoints()[1].x, (*point)[0].asDouble(), 1e-5);
    EXPECT_NEAR(look()->definedPoints()[1].z, (*point)[2].asDouble(), 1e-5);
}

TEST_F(SplineEditing, UndoTakesBackOneDragAtATimeAndAnUndoneEditSavesNothing) {
    const Vector3 start = look()->definedPoints()[1];
    dragLookPoint(1, 40);
    const Vector3 first = look()->definedPoints()[1];
    dragLookPoint(1, -80);
    EXPECT_NE(look()->definedPoints()[1].x, first.x);

    gc->onUndoEditSplines();
    EXPECT_EQ(look()->definedPoints()[1], first);
    gc->onUndoEditSplines();  // as Ctrl+Z does
    EXPECT_EQ(look()->definedPoints()[1], start);
    gc->onUndoEditSplines();
    EXPECT_EQ(status->text, "nothing to undo");

    const GameObject* sameLevel = level()->gameObject();
    gc->onSaveEditSplines();
    EXPECT_EQ(file(), kLevel);
    EXPECT_NE(status->text.find("nothing to save"), std::string::npos) << status->text;
    EXPECT_EQ(level()->gameObject(), sameLevel);
}

TEST_F(SplineEditing, TheRightButtonLiftsAPointWithoutMovingItAcrossTheGround) {
    const Vector3 before = look()->definedPoints()[1];
    dragLookPoint(1, 25, 40, 1);
    const Vector3 after = look()->definedPoints()[1];
    EXPECT_GT(after.y, before.y + 1);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.z, before.z);
    gc->onUndoEditSplines();
    EXPECT_EQ(look()->definedPoints()[1], before);
}

TEST_F(SplineEditing, AMissOrAPressOnPausedPlayOutsideEditMovesNothing) {
    const std::vector<Vector3> points = look()->definedPoints();
    InputState& input = Input::state();
    input.mouseMove({1, 1});  // far from every point
    input.mouseButton(true);
    frame();
    EXPECT_FALSE(editor->isDragging());
    input.mouseMove({200, 200});
    frame();
    input.mouseButton(false);
    frame();
    EXPECT_EQ(look()->definedPoints(), points);
    EXPECT_FALSE(editor->handles().empty());

    gc->onSpineEditAutoMove();  // back to flying: the points are not editable
    frame();
    EXPECT_TRUE(editor->handles().empty());
}

TEST_F(SplineEditing, ALevelWhosePathsComeFromATemplateIsNotSavedAndTheFileStays) {
    const std::string instanced = R"({"template": "prefabs/level_two_stages", "name": "Act0Level0"})";
    writeLevel(levelPath(0, 0), instanced);
    Resources::shared().clearCache();
    gc->replayLevel();
    ASSERT_TRUE(launch());
    ASSERT_TRUE(runUntil([&] { return stage()->stageState == StageState::Edit; }, 8));
    frame();
    dragLookPoint(1, 60);

    gc->onSaveEditSplines();
    EXPECT_EQ(file(), instanced);
    EXPECT_NE(status->text.find("not saved: levels/act0_0: Stages/S1/Look: no object named \"Stages\""),
              std::string::npos)
        << status->text;
    EXPECT_TRUE(loggedText("spline editor: not saved"));
}
