#pragma once
#include <string>
#include <vector>

#include "platform/content/EnumNames.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Boxed.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/GameObject.h"

namespace rl::test {

RL_ENUM(ProbeMode, Idle, Patrol, Attack)

struct ProbeWaypoint {
    float speed = 0;
    Vector3 point;
    Ref<GameObject> marker;
    static void describeFields(FieldList<ProbeWaypoint>& f) {
        f.add("speed", &ProbeWaypoint::speed).add("point", &ProbeWaypoint::point).add("marker", &ProbeWaypoint::marker);
    }
};

// A component with a field of every kind content can hold; counts its hooks.
class ContentProbe : public Component {
    RL_COMPONENT(ContentProbe, Component)
public:
    static int& awakes();
    static int& enables();

    int count = 0;
    float speed = 1;
    std::string label;
    bool flag = false;
    Vector3 offset;
    Color tint;
    ProbeMode mode = ProbeMode::Idle;
    Ref<GameObject> target;
    Ref<ContentProbe> peer;
    std::vector<Ref<GameObject>> targets;
    std::vector<ProbeWaypoint> waypoints;

    bool targetSetAtAwake = false;  // references are resolved before any hook runs

    void awake() override {
        ++awakes();
        targetSetAtAwake = static_cast<bool>(target);
    }
    void onEnable() override { ++enables(); }
};

class ContentProbeChild : public ContentProbe {
    RL_COMPONENT(ContentProbeChild, ContentProbe)
public:
    int extra = 0;
};

class ContentOther : public Component {
    RL_COMPONENT(ContentOther, Component)
public:
    int value = 0;
    Ref<ContentProbe> probe;
};

// A component that keeps some fields in parts: one plain member, one boxed; content names them on the component.
struct ProbePart {
    int level = 0;
    Ref<GameObject> marker;
};
class ContentPartOwner : public Component {
    RL_COMPONENT(ContentPartOwner, Component)
public:
    int before = 0;
    ProbePart plain;
    Boxed<ProbePart> boxed;
    int after = 0;
};

}  // namespace rl::test
