#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Rect.h"

namespace rl {

class InputState;
class Scene;
class UiEventSystem;

// Menus without a pointer: while the pad or keyboard is the device in use, one button that a tap could reach holds
// the focus; the d-pad moves it to the nearest such button in that direction, confirm taps it where it is drawn
// (so it acts exactly like a finger), back taps a reachable close or back button. A pointer press ends the focus,
// so a player who never touches a pad never sees it.
class UiFocusNavigator {
public:
    UiFocusNavigator(Scene& scene, InputState& input, const UiEventSystem& events);
    ~UiFocusNavigator();
    UiFocusNavigator(const UiFocusNavigator&) = delete;
    UiFocusNavigator& operator=(const UiFocusNavigator&) = delete;

    static UiFocusNavigator* current();
    void makeCurrent();

    // Once per frame, after the input's frame start and before the UI events step.
    void step();
    // The focused button's object, or null.
    GameObject* focused() const { return focused_.get(); }
    // Where the focus highlight goes; false when nothing is focused.
    bool focusRect(Rect& out) const;

    // On-screen pad prompts: while the pad is the device in use, the focused button shows the confirm glyph ("A"),
    // the button back would tap shows "B", and buttons whose click calls a method given here show that method's
    // glyph (the game names its own, e.g. the airstrike's "Y"). When the keyboard stood in for the pad, the keys'
    // names instead ("ENTER", "BKSP", and the key given with the method). None while a pointer was used last.
    struct Prompt {
        Rect rect;               // the button's screen rectangle
        std::string_view glyph;  // lives as long as the navigator
    };
    static constexpr std::string_view confirmGlyph = "A";
    static constexpr std::string_view backGlyph = "B";
    static constexpr std::string_view confirmKey = "ENTER";
    static constexpr std::string_view backKey = "BKSP";
    void setButtonPrompt(std::string method, std::string glyph, std::string key);
    const std::vector<Prompt>& prompts() const { return prompts_; }

private:
    struct Candidate {
        GameObject* object;
        Rect rect;
        Vector2 clickPoint;
    };

    void collect();
    const Candidate* find(const GameObject* object) const;
    const Candidate* preferred() const;
    const Candidate* nearestTo(Vector2 point) const;
    const Candidate* nextInDirection(const Candidate& from, Vector2 direction) const;
    const Candidate* backButton() const;
    void collectPrompts(const Candidate* focus, const Candidate* back);
    std::string_view methodGlyph(const GameObject& object) const;

    Scene& scene_;
    InputState& input_;
    const UiEventSystem& events_;
    std::vector<Candidate> candidates_;  // reserved up front
    Ref<GameObject> focused_;
    Rect lastRect_;
    bool hadFocus_ = false;
    struct MethodPrompt {
        std::string method, glyph, key;
    };
    std::vector<MethodPrompt> methodGlyphs_;
    std::vector<Prompt> prompts_;  // reserved up front
};

}  // namespace rl
