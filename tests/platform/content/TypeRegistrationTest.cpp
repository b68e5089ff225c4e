#include <gtest/gtest.h>

#include "ContentTestComponents.h"
#include "ContentTestFiles.h"
#include "platform/content/Resources.h"
#include "platform/content/TemplateLoader.h"
#include "platform/content/TypeInfo.h"
#include "platform/json/Json.h"
#include "platform/scene/Scene.h"

namespace rl::test {
namespace {

// ContentProbe has a Ref<ContentProbe> field, described while its own type is still registering; getting this far
// at all means start-up survived that.
TEST(ComponentRegistration, AFieldMayReferToItsOwnClass) {
    const FieldInfo* peer = ContentProbe::staticType().findField("peer");
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(peer->typeName, "ContentProbe reference");
    EXPECT_EQ(TypeRegistry::instance().find("ContentProbe"), &ContentProbe::staticType());
    EXPECT_TRUE(ContentProbeChild::staticType().isA(ContentProbe::staticType()));
    EXPECT_NE(ContentProbeChild::staticType().findField("peer"), nullptr);  // inherited
}

// Fields kept in a part of a component (plain or boxed) are loaded, listed in their registration order, re-pointed
// on a clone and copied deeply, exactly as the component's own fields.
TEST(ComponentRegistration, FieldsOfAPartAreTheComponentsOwn) {
    std::vector<std::string> names;
    for (const FieldInfo& f : ContentPartOwner::staticType().ownFields())
        names.push_back(f.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"before", "plainLevel", "marker", "boxedLevel", "plainMarker", "after"}));
    EXPECT_EQ(ContentPartOwner::staticType().findField("marker")->typeName, "object reference");

    Scene scene;
    scene.makeCurrent();
    ContentTestFiles files;
    files.write("prefabs/owner.json", R"({"name": "Owner", "children": [{"name": "M"}], "components": [
        {"type": "ContentPartOwner", "before": 1, "plainLevel": 2, "marker": "@M", "boxedLevel": 3,
         "plainMarker": "@M", "after": 4}]})");
    Resources resources{files.root()};
    TemplateLoader loader{resources};
    LoadResult result = loader.instantiate(scene, "prefabs/owner");
    ASSERT_TRUE(result.ok()) << ::testing::PrintToString(result.messages());
    auto* owner = result.root->getComponent<ContentPartOwner>();
    ASSERT_NE(owner, nullptr);
    GameObject* marker = result.root->transform().find("M")->gameObject();
    EXPECT_EQ(owner->before, 1);
    EXPECT_EQ(owner->plain.level, 2);
    EXPECT_EQ(owner->boxed->marker.get(), marker);
    EXPECT_EQ(owner->boxed->level, 3);
    EXPECT_EQ(owner->plain.marker.get(), marker);
    EXPECT_EQ(owner->after, 4);

    GameObject* copy = scene.clone(*result.root);
    auto* copied = copy->getComponent<ContentPartOwner>();
    GameObject* copiedMarker = copy->transform().find("M")->gameObject();
    EXPECT_EQ(copied->boxed->marker.get(), copiedMarker);
    EXPECT_EQ(copied->plain.marker.get(), copiedMarker);
    copied->boxed->level = 9;
    EXPECT_EQ(owner->boxed->level, 3);  // the copy has its own part

    files.write("prefabs/bad.json",
                R"({"name": "Bad", "components": [{"type": "ContentPartOwner", "boxedLevel": "x"}]})");
    LoadResult refused = loader.instantiate(scene, "prefabs/bad");
    ASSERT_EQ(refused.messages().size(), 1u);
    EXPECT_NE(refused.messages()[0].find("Bad: ContentPartOwner.boxedLevel: "), std::string::npos)
        << refused.messages()[0];
}

}  // namespace
}  // namespace rl::test
