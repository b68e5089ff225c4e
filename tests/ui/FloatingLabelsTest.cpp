// The damage numbers and the ally-kill label.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Text.h"
#include "ui/BlueManKillLabelScript.h"
#include "ui/DamageValueAnimationController.h"
#include "ui/UiWorld.h"

using namespace rl;

namespace {

class FloatingLabels : public test::UiWorld {
protected:
    // A damage number as the damage routine makes it: an object in the world with its label on a child.
    DamageValueAnimationController* damageNumber(Vector3 at) {
        GameObject* o = scene().createObject("DamageValue");
        o->transform().setPosition(at);
        auto* d = o->addComponent<DamageValueAnimationController>();
        d->label = scene().createObject("Label", &o->transform())->addComponent<Text>();
        return d;
    }
};

TEST_F(FloatingLabels, ADamageNumberIsColouredAndSizedByItsValue) {
    struct Case {
        int value;
        Color color;
        float scale;  // times the given size
    };
    const Color white{1, 1, 1, 1}, yellow{1, 0.92f, 0.016f, 1}, orange{1, 0.647f, 0, 1},
        purple{0.627f, 0.125f, 0.941f, 1};
    const Case cases[] = {{0, white, 0.75f},   {10, white, 0.75f},  {11, yellow, 1},    {20, yellow, 1},
                          {21, orange, 1.25f}, {40, orange, 1.25f}, {41, purple, 1.5f}, {900, purple, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        DamageValueAnimationController* d = damageNumber({0, 0, 0});
        d->activate(c.value, 2, {0, 1, 0}, 1.2f, {0, 0, 10});
        EXPECT_EQ(d->label->text, std::to_string(c.value));
        EXPECT_EQ(d->label->color, c.color);
        const float s = 2 * c.scale;
        EXPECT_EQ(d->transform().localScale(), Vector3(s, s, s));
    }
}

TEST_F(FloatingLabels, ADamageNumberFacesTheCopterRisesFadesAndIsGoneAfterItsLifetime) {
    DamageValueAnimationController* d = damageNumber({5, 0, 0});
    Ref<GameObject> object = d->gameObject();
    d->activate(15, 1, {-1, 2, 0}, 1.2f, {5, 0, 20});
    Vector3 facing = d->label->transform().forward();
    EXPECT_NEAR(facing.z, 1, 1e-4f);

    run(0.6);
    ASSERT_TRUE(object);
    const float alpha = d->label->color.a;
    EXPECT_GT(alpha, 0.5f) << "fades slowly first";
    EXPECT_LT(alpha, 1);
    EXPECT_GT(object->transform().position().y, 1.5f) << "rises fast first";
    run(0.55);
    ASSERT_TRUE(object) << "gone before its lifetime";
    run(0.1);
    EXPECT_FALSE(object);
}

TEST_F(FloatingLabels, AnAllyKillLabelRisesTwoUnitsFadesAndGoesAfterThreeSeconds) {
    GameObject* o = scene().createObject("BlueManKillLabel");
    o->transform().setPosition({1, 2, 3});
    Text* label = o->addComponent<Text>();
    label->text = "ALLY KILLED";
    o->addComponent<BlueManKillLabelScript>();
    Ref<GameObject> object = o;

    run(1.5);
    ASSERT_TRUE(object);
    EXPECT_GT(o->transform().position().y, 3);
    EXPECT_GT(label->color.a, 0.5f) << "InCirc keeps it visible for long";
    run(1.45);
    ASSERT_TRUE(object) << "gone before three seconds";
    EXPECT_NEAR(o->transform().position().y, 4, 0.01f);
    EXPECT_LT(label->color.a, 0.3f);
    run(0.1);
    EXPECT_FALSE(object);
}

TEST_F(FloatingLabels, AnAllyKillLabelWithoutTextStillGoes) {
    GameObject* o = scene().createObject("BlueManKillLabel");
    o->addComponent<BlueManKillLabelScript>();
    Ref<GameObject> object = o;
    run(3.1);
    EXPECT_FALSE(object);
    EXPECT_TRUE(loggedAt(LogLevel::Warning, "no Text"));
}

}  // namespace
