#pragma once
#include <string>
#include <vector>

#include "platform/content/TypeBuilder.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerHandler.h"

namespace rl::test {

// A target for UI calls by name: records each call as "name" or "name(arg)".
class UiCallRecorder : public Component {
    RL_COMPONENT(UiCallRecorder, Component)
public:
    std::vector<std::string> calls;
    void ping() { calls.push_back("ping"); }
    void pingWith(int v) { calls.push_back("pingWith(" + std::to_string(v) + ")"); }
};

// Records the pointer events it receives as "down#id", "drag", "up", "click".
class PointerRecorder : public PointerHandler {
    RL_COMPONENT(PointerRecorder, PointerHandler)
public:
    std::vector<std::string> events;
    PointerEventData last;
    void onPointerDown(const PointerEventData& e) override { record("down#" + std::to_string(e.pointerId), e); }
    void onPointerDrag(const PointerEventData& e) override { record("drag", e); }
    void onPointerUp(const PointerEventData& e) override { record("up", e); }
    void onPointerClick(const PointerEventData& e) override { record("click", e); }

private:
    void record(std::string what, const PointerEventData& e) {
        events.push_back(std::move(what));
        last = e;
    }
};

}  // namespace rl::test
