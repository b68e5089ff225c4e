#pragma once
#include "platform/render/SpriteAtlas.h"

namespace rl {

// Paints the game's built-in sprites into an atlas at start-up, so no image files are needed. Shapes are white
// (the UI image's colour tints them) unless they are pictures (coin, decals, helmets):
//   rect, rounded_rect (sliced), circle, ring, star, chevron, arrow, skull, hand, lock, coin, glow, particle,
//   crosshair, check, close, plus, play, gear, speaker, speaker_off, vibration, bolt, triangle, heart,
//   weapon_gatling, weapon_cannon, weapon_cannon4, weapon_laser, weapon_twin_gatling, weapon_cannon22,
//   weapon_side_rockets, copter_0, copter_1, decal_0 … decal_11, helmet_0 … helmet_11.
class SpriteLibrary {
public:
    static constexpr int decalCount = 12;
    static constexpr int helmetCount = 12;
    static void paintAll(SpriteAtlas& atlas);
};

}  // namespace rl
