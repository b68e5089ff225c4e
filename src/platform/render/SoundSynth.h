#pragma once
#include <string>
#include <utility>
#include <vector>

namespace rl {

// Makes the game's sounds at start-up from oscillators and noise, so no sound files are shipped:
//   shot_gatling, shot_cannon22, shot_cannon, shot_laser, cannon_boom, explosion_small, explosion_big,
//   rocket_launch, rotor_loop (seamless loop), alarm (seamless loop), ui_click, ui_confirm, impact_ground,
//   impact_metal, impact_water, menu_music (seamless loop).
class SoundSynth {
public:
    using Clip = std::pair<std::string, std::vector<float>>;
    static std::vector<Clip> synthesizeAll(int sampleRate);
};

}  // namespace rl
