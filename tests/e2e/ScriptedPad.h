#pragma once
// A game controller held by a script as a person would: presses spread over frames, and the d-pad walked round
// the screen until the focus rests on a wanted button.
#include "e2e/GameDriver.h"
#include "level/LevelController.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiFocusNavigator.h"

namespace rl::test {

class ScriptedPad {
public:
    explicit ScriptedPad(GameDriver& game) : game_(game) {}
    void press(PadButton b) {
        Input::state().padButton(b, true);
        game_.frames(1);
        Input::state().padButton(b, false);
        game_.frames(2);
    }
    bool focusedCalls(const char* method) const {
        const GameObject* o = UiFocusNavigator::current() ? UiFocusNavigator::current()->focused() : nullptr;
        const Button* b = o ? o->getComponent<Button>() : nullptr;
        if (!b) return false;
        for (const auto& call : b->onClick.persistentCalls)
            if (call.method == method) return true;
        return false;
    }
    // Moves the focus round the screen with the d-pad until it rests on the button; false when it never does.
    bool focusOn(const char* method) {
        const PadButton ways[] = {PadButton::Down, PadButton::Up, PadButton::Right, PadButton::Left};
        for (PadButton way : ways)
            for (int i = 0; i < 10; ++i) {
                if (focusedCalls(method)) return true;
                press(way);
            }
        return focusedCalls(method);
    }

private:
    GameDriver& game_;
};

inline LevelController* activeLevel(GameDriver& game) {
    for (GameObject* o : game.engine().scene().allObjects())
        if (auto* l = o->getComponent<LevelController>(); l && o->activeInHierarchy()) return l;
    return nullptr;
}

}  // namespace rl::test
