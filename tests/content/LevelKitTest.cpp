// The shipped level kit as a level uses it: a squad or post placed with one "*" override puts every fighter of it
// on that stage, and a stage path preset placed anywhere is wired to its own splines and convoy.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "actors/ConvoyObjectController.h"
#include "platform/content/Resources.h"
#include "platform/content/TemplateLoader.h"
#include "platform/json/Json.h"
#include "platform/scene/Scene.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineFollower.h"
#include "stage/StageActor.h"
#include "stage/StageController.h"

namespace rl::test {
namespace {

const std::string contentRoot = std::string(ROTORLINE_SOURCE_DIR) + "/content";

// The kit's resource paths whose file names start with prefix, e.g. "prefabs/kit/squad_".
std::vector<std::string> kitPieces(const std::string& prefix) {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(contentRoot + "/prefabs/kit")) {
        const std::string name = entry.path().stem().string();
        if (entry.path().extension() == ".json" && name.rfind(prefix, 0) == 0) paths.push_back("prefabs/kit/" + name);
    }
    return paths;
}

void collectActors(GameObject& o, std::vector<StageActor*>& out) {
    for (StageActor* a : o.getComponents<StageActor>())
        out.push_back(a);
    for (size_t i = 0; i < o.transform().childCount(); ++i)
        collectActors(*o.transform().getChild(i).gameObject(), out);
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines)
        s += l + "\n";
    return s;
}

class LevelKit : public ::testing::Test {
protected:
    // Builds {"name": "Level", "children": [entry]} as a level file would and returns the entry's object.
    GameObject* place(const std::string& entry) {
        std::string error;
        auto json = Json::parse(R"({"name": "Level", "children": [)" + entry + "]}", &error);
        EXPECT_TRUE(json) << error;
        if (!json) return nullptr;
        LoadResult r = loader.instantiateFromJson(scene, *json, "tests/kit");
        EXPECT_TRUE(r.ok()) << joined(r.messages());
        return r.ok() ? r.root->transform().getChild(0).gameObject() : nullptr;
    }

    Resources resources{contentRoot};
    TemplateLoader loader{resources};
    Scene scene;
};

TEST_F(LevelKit, OneStarOverridePutsEveryFighterOfASquadOrPostOnItsStage) {
    std::vector<std::string> pieces = kitPieces("squad_");
    const size_t squads = pieces.size();
    for (const std::string& post : kitPieces("post_"))
        pieces.push_back(post);
    ASSERT_GE(squads, 3u);
    ASSERT_GE(pieces.size(), squads + 2);
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(pieces[i]);
        const bool post = i >= squads;
        // A post is itself the launcher: its root carries the stage too.
        const std::string root = post ? R"("components": [{"type": "StageActor", "stageAsset": 3}], )" : "";
        GameObject* piece =
            place(R"({"name": "Piece", "template": ")" + pieces[i] + R"(", )" + root +
                  R"("overrides": [{"path": "*", "components": [{"type": "StageActor", "stageAsset": 3}]}]})");
        ASSERT_NE(piece, nullptr);
        std::vector<StageActor*> actors;
        collectActors(*piece, actors);
        size_t soldiers = 0;
        for (StageActor* a : actors) {
            EXPECT_EQ(a->stageAsset, 3) << a->gameObject()->name();
            if (a->gameObject()->tag() == "redman") ++soldiers;
        }
        EXPECT_GE(soldiers, post ? 2u : 3u);
        if (post) {
            EXPECT_EQ(piece->getComponent<StageActor>(), actors.front());
        }
    }
}

TEST_F(LevelKit, APathPresetPlacedAnywhereFollowsItsOwnSplinesAndConvoy) {
    const std::vector<std::string> presets = kitPieces("path_");
    ASSERT_GE(presets.size(), 5u);
    const Vector3 at{120, 0, -40};
    for (const std::string& preset : presets) {
        SCOPED_TRACE(preset);
        GameObject* stage =
            place(R"({"name": "Stage1", "template": ")" + preset + R"(", "transform": {"position": [120, 0, -40]}})");
        ASSERT_NE(stage, nullptr);
        auto* controller = stage->getComponent<StageController>();
        ASSERT_NE(controller, nullptr);
        ASSERT_TRUE(controller->flowSpline && controller->lookAtSpline);
        EXPECT_EQ(controller->flowSpline->gameObject()->transform().parent(), &stage->transform());
        EXPECT_EQ(controller->lookAtSpline->gameObject()->transform().parent(), &stage->transform());
        // The preset's points are relative to where the stage stands: its splines sit at the stage's origin.
        EXPECT_GE(controller->flowSpline->definedPoints().size(), 2u);
        EXPECT_EQ(controller->flowSpline->gameObject()->transform().position(), at);
        EXPECT_EQ(controller->lookAtSpline->gameObject()->transform().position(), at);
        if (controller->stageType != StageType::Convoy) {
            EXPECT_TRUE(controller->convoyObjects.empty());
            continue;
        }
        ASSERT_EQ(controller->convoyObjects.size(), 3u);
        for (const Ref<GameObject>& vehicle : controller->convoyObjects) {
            ASSERT_TRUE(vehicle);
            EXPECT_NE(vehicle->getComponent<ConvoyObjectController>(), nullptr);
            auto* follower = vehicle->getComponent<SplineFollower>();
            ASSERT_TRUE(follower && follower->spline);
            EXPECT_EQ(follower->spline->gameObject()->transform().parent(), vehicle->transform().parent());
        }
    }
}

}  // namespace
}  // namespace rl::test
