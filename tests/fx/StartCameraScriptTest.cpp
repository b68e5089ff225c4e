/*
 * Loads a small scene from JSON and checks that the effect components are created by type name and
 * that their reference fields point at the right components. A second template with a field the
 * component does not have must be refused with one exact message. Both go through the same loader
 * and scene, parsed first and then instantiated.
 */
#include <gtest/gtest.h>

#include "actors/DestroyblePropScript.h"
#include "actors/ShowHealthAndDamage.h"  // DestroyblePropScript.h needs it complete
#include "fx/BilboardOrientationScript.h"
#include "fx/StartCameraScript.h"
#include "fx/TextureTileAnimation.h"
#include "platform/content/TemplateLoader.h"
#include "platform/core/Engine.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/json/Json.h"
#include "platform/scene/Scene.h"

namespace rl {

// Scenes name the small effects by type and wire their fields by path; a misspelt field is still refused.
TEST(EffectComponents, ContentCarriesTheEffectsAndWiresTheirFields) {
    Engine engine;
    // A reference is the object's path below the root, then a colon and the component type. The
    // bar refers to the tower that contains it, and the belt to another component on the same
    // object.
    auto json = Json::parse(R"({"name": "Scene", "children": [
        {"name": "StartCamera", "components": [{"type": "Camera"}, {"type": "StartCameraScript"}]},
        {"name": "Tower", "components": [{"type": "DestroyblePropScript"}], "children": [
            {"name": "Bar", "components": [{"type": "BilboardOrientationScript", "baseGO": "@Tower:DestroyblePropScript"}]}]},
        {"name": "Belt", "components": [{"type": "MeshRenderer"},
                                        {"type": "TextureTileAnimation", "rend": "@Belt:MeshRenderer"}]}]})");
    ASSERT_TRUE(json);
    TemplateLoader loader;
    // The last argument labels the source; it turns up at the front of the loader's messages, as
    // the refusal below shows.
    LoadResult result = loader.instantiateFromJson(engine.scene(), *json, "tests/effects");
    ASSERT_TRUE(result.ok()) << testing::PrintToString(result.messages());
    Transform& root = result.root->transform();
    EXPECT_NE(root.find("StartCamera")->gameObject()->getComponent<StartCameraScript>(), nullptr);
    auto* bar = root.find("Tower/Bar")->gameObject()->getComponent<BilboardOrientationScript>();
    ASSERT_NE(bar, nullptr);
    // Compares addresses: the field must hold the very component on the tower, not just one of the
    // same type.
    EXPECT_EQ(bar->baseGO.get(), root.find("Tower")->gameObject()->getComponent<DestroyblePropScript>());
    GameObject* belt = root.find("Belt")->gameObject();
    EXPECT_EQ(belt->getComponent<TextureTileAnimation>()->rend.get(), belt->getComponent<MeshRenderer>());

    auto misspelt = Json::parse(R"({"name": "Cam", "components": [{"type": "StartCameraScript", "fov": 60}]})");
    ASSERT_TRUE(misspelt);
    LoadResult refused = loader.instantiateFromJson(engine.scene(), *misspelt, "tests/effects");
    EXPECT_FALSE(refused.ok());
    // Comparing the printed lists covers their length too, so a second message would fail the
    // test. A message reads as source label, object name, component and field, then the reason.
    EXPECT_EQ(
        testing::PrintToString(refused.messages()),
        testing::PrintToString(std::vector<std::string>{"tests/effects: Cam: StartCameraScript.fov: unknown field"}));
}

}  // namespace rl
