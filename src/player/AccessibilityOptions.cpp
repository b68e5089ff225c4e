#include "player/AccessibilityOptions.h"

#include <algorithm>
#include <climits>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/DisplayComfort.h"

namespace rl {

namespace {

const AccessibilityOptions defaults{};
const AccessibilityOptions* live = nullptr;

bool isTextScale(int value) {
    return std::find(std::begin(AccessibilityOptions::textScales), std::end(AccessibilityOptions::textScales), value) !=
           std::end(AccessibilityOptions::textScales);
}

// A switch is 0 or 1; anything else (a text, another number) takes the default, said once for the key.
int readOption(PlayerPrefs& prefs, const char* key, int defaultValue, bool (*valid)(int), const char* what) {
    if (!prefs.hasKey(key)) return defaultValue;
    const int value = prefs.getInt(key, INT_MIN);
    const bool isText = value == INT_MIN && prefs.getInt(key, INT_MAX) == INT_MAX;
    if (!isText && valid(value)) return value;
    Log::warning(std::string("PlayerMC: stored \"") + key + "\" " +
                 (isText ? "is not a number" : std::to_string(value) + " is not " + what) + "; using " +
                 std::to_string(defaultValue));
    return defaultValue;
}

bool isSwitch(int value) {
    return value == 0 || value == 1;
}

void writeOption(PlayerPrefs& prefs, const char* key, int value, int defaultValue) {
    if (value != defaultValue || prefs.hasKey(key)) prefs.setInt(key, value);
}

}  // namespace

const AccessibilityOptions& AccessibilityOptions::current() {
    return live ? *live : defaults;
}

void AccessibilityOptions::setCurrent(const AccessibilityOptions* options) {
    live = options;
}

int AccessibilityOptions::nextTextScale() const {
    const auto* at = std::find(std::begin(textScales), std::end(textScales), textScale);
    if (at == std::end(textScales) || std::next(at) == std::end(textScales)) return textScales[0];
    return *std::next(at);
}

void AccessibilityOptions::load(PlayerPrefs& prefs) {
    colorBlindSides = readOption(prefs, "colorBlindSides", defaults.colorBlindSides, isSwitch, "0 or 1");
    screenShake = readOption(prefs, "screenShake", defaults.screenShake, isSwitch, "0 or 1");
    reducedFlashes = readOption(prefs, "reducedFlashes", defaults.reducedFlashes, isSwitch, "0 or 1");
    autoFire = readOption(prefs, "autoFire", defaults.autoFire, isSwitch, "0 or 1");
    textScale = readOption(prefs, "textScale", defaults.textScale, isTextScale, "100, 125 or 150");
    hitMarks = readOption(prefs, "hitMarks", defaults.hitMarks, isSwitch, "0 or 1");
}

void AccessibilityOptions::save(PlayerPrefs& prefs) const {
    writeOption(prefs, "colorBlindSides", colorBlindSides, defaults.colorBlindSides);
    writeOption(prefs, "screenShake", screenShake, defaults.screenShake);
    writeOption(prefs, "reducedFlashes", reducedFlashes, defaults.reducedFlashes);
    writeOption(prefs, "autoFire", autoFire, defaults.autoFire);
    writeOption(prefs, "textScale", textScale, defaults.textScale);
    writeOption(prefs, "hitMarks", hitMarks, defaults.hitMarks);
}

void AccessibilityOptions::applyToDisplay() const {
    DisplayComfort::reducedFlashes = reducedFlashes != 0;
    DisplayComfort::textScale = static_cast<float>(textScale) / 100.0f;
}

}  // namespace rl
