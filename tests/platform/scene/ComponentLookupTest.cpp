#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace rl;

namespace {
// A subclass without a registration of its own: it shares Image's registered type, so only RTTI tells it apart.
class TintedImage : public Image {};
}  // namespace

TEST(ComponentLookup, FindsByRegisteredTypeAndItsBasesAndTellsUnregisteredSubclassesApart) {
    Scene scene;
    GameObject* mixed = scene.createObject("mixed");
    Text* text = mixed->addComponent<Text>();
    TintedImage* tinted = mixed->addComponent<TintedImage>();
    Image* image = mixed->addComponent<Image>();
    GameObject* plain = scene.createObject("plain");
    Image* plainImage = plain->addComponent<Image>();

    EXPECT_EQ(mixed->getComponent<Graphic>(), text);  // a base finds the first of its kinds
    EXPECT_EQ(mixed->getComponent<Image>(), tinted);  // a subclass is one of its base's kind
    EXPECT_EQ(mixed->getComponent<TintedImage>(), tinted);
    EXPECT_EQ(mixed->getComponent<Button>(), nullptr);
    EXPECT_EQ(mixed->getComponents<Image>(), (std::vector<Image*>{tinted, image}));
    EXPECT_EQ(mixed->getComponents<Graphic>().size(), 3u);
    EXPECT_EQ(mixed->getComponent<Component>(), text);
    // Image's registered type must not pass for the unregistered subclass.
    EXPECT_EQ(plain->getComponent<TintedImage>(), nullptr);
    EXPECT_EQ(plain->getComponent<Text>(), nullptr);
    EXPECT_EQ(componentCast<Graphic>(static_cast<Component*>(plainImage)), plainImage);
    EXPECT_EQ(componentCast<Text>(static_cast<Component*>(plainImage)), nullptr);
    EXPECT_EQ(componentCast<Image>(static_cast<Component*>(nullptr)), nullptr);
}

TEST(ComponentLookup, TypesKnowTheirWholeLineage) {
    EXPECT_TRUE(Image::staticType().isA(Graphic::staticType()));
    EXPECT_TRUE(Image::staticType().isA(Component::staticType()));
    EXPECT_TRUE(Image::staticType().isA(Image::staticType()));
    EXPECT_FALSE(Graphic::staticType().isA(Image::staticType()));
    EXPECT_FALSE(Image::staticType().isA(Text::staticType()));
    EXPECT_FALSE(Component::staticType().isA(Graphic::staticType()));
}
