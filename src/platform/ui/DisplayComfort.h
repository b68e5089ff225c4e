#pragma once
// How the screen may look for a player who asked for calmer or larger output: the game sets these from the
// player's accessibility options; the renderer and the screens' small animations read them. The defaults draw
// everything as authored.
namespace rl {

struct DisplayComfort {
    static inline bool reducedFlashes = false;  // bright short bursts dimmed, blinking labels steady
    static inline float textScale = 1;          // screen labels grow by this, never past their rectangles

    // A flash drawn with reduced flashes keeps this share of its alpha.
    static constexpr float dimmedFlashAlpha = 0.3f;

    static void reset() {
        reducedFlashes = false;
        textScale = 1;
    }
};

}  // namespace rl
