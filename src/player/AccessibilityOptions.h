#pragma once
// The player's accessibility options, kept in the player record and saved with it. Each one changes only what it
// names; the defaults leave the game as it always was, and a key at its default is never written, so a player who
// never opens these options keeps a record without them.
#include <string>

namespace rl {

class PlayerPrefs;

struct AccessibilityOptions {
    static constexpr int textScales[] = {100, 125, 150};  // percent, in the order the settings button steps them

    int colorBlindSides = 0;  // 1: soldiers carry a shape marker too (enemies a triangle, allies a ring)
    int screenShake = 1;      // 0: no camera shake of any kind
    int reducedFlashes = 0;   // 1: muzzle, hit and explosion flashes dimmed, blinking labels and marks steady
    int autoFire = 0;         // 1: the pad's aim over a target fires without the fire button
    int textScale = 100;      // percent, one of textScales
    int hitMarks = 1;         // 0: no hit or kill mark at the crosshair

    bool operator==(const AccessibilityOptions&) const = default;

    // The options of the live player record, or the defaults when there is none.
    static const AccessibilityOptions& current();
    static void setCurrent(const AccessibilityOptions* live);

    bool shakes() const { return screenShake != 0; }
    // What a camera shake's strength becomes: the strength itself, or 0 (the shake still runs its course, so the
    // random draws and timings of everything else stay as they were).
    float shakeStrength(float strength) const { return shakes() ? strength : 0.0f; }
    int nextTextScale() const;

    // Every key checked on the way in: a value that cannot be an option's takes its default with one warning.
    void load(PlayerPrefs& prefs);
    // Writes the keys the store already has or that differ from their defaults.
    void save(PlayerPrefs& prefs) const;
    // Hands the options the engine draws with (flash dimming, text scale) to the engine.
    void applyToDisplay() const;
};

}  // namespace rl
