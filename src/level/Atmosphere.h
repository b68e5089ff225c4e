#pragma once
// The look of the place a level is set in, a child of the level's root (one per act:
// `{"name": "Atmosphere", "template": "prefabs/kit/act0_atmosphere"}`). While the level is loaded it sets the
// sun's direction, colour and strength, the ambient light from sky and ground, the sky's gradient, the fog's
// colour and the haze; when the level goes, the main scene's look comes back.
//
// One owner per value: the level's fog colour is this one's (the LevelController takes it from here), the fog's
// distances stay the game's (the launch opens them) and `haze` only scales them as drawn. On a level that starts on
// a carrier the launch turns the sun about the vertical to face the parked copter, keeping this sun's height.
#include <string>

#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/graphics/AtmosphereState.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace rl {

class Atmosphere : public Component {
    RL_COMPONENT(Atmosphere, Component)
public:
    static constexpr float maxSunIntensity = 4;
    static constexpr float minHaze = 0.25f, maxHaze = 4;

    Vector3 sunDirection{0.35f, -0.75f, 0.55f};  // where sunlight travels (world); must point down
    Color sunColor{1, 0.96f, 0.88f, 1};
    float sunIntensity = 1.1f;
    Color ambientSky{0.3f, 0.34f, 0.4f, 1};       // light on faces turned up
    Color ambientGround{0.22f, 0.19f, 0.15f, 1};  // light on faces turned down
    Color skyZenith{0.38f, 0.55f, 0.81f, 1};
    Color skyHorizon{0.78f, 0.84f, 0.9f, 1};  // keep it near fogColor, so the far ground melts into the sky
    Color skySun{1, 0.96f, 0.88f, 1};         // the sun's disc and glow in the sky
    Color fogColor{0.78f, 0.84f, 0.9f, 1};
    float haze = 1;  // 1: the fog as the game sets it; 2: twice as thick (its distances halved)

    void onEnable() override;
    void onDisable() override;

    // The values as the renderer takes them.
    AtmosphereState state() const;
    // Gives the scene its own look back now, if some atmosphere holds it (a level without one is loading).
    static void restoreSceneLook();
    // The atmosphere whose look the scene shows, or none.
    static Atmosphere* current() { return owner_.get(); }

    // What is wrong with a content value, empty when it is fine.
    static std::string checkColor(const Color& c);
    static std::string checkSunDirection(const Vector3& d);
    static std::string checkSunIntensity(const float& v);
    static std::string checkHaze(const float& v);

private:
    // The scene's own look, kept while some atmosphere holds it; passed on when the next level's takes over.
    static inline AtmosphereState saved_;
    static inline Ref<Atmosphere> owner_;
};

}  // namespace rl
