#pragma once
// Level templates with soldiers and props for the actor tests, on the level tests' small world.
#include <string>

#include "actors/DestroyblePropScript.h"
#include "actors/RedManScript.h"
#include "level/LevelTestScene.h"

namespace rl::test::actors {

using levels::levelJson;
using levels::LevelScene;
using levels::num;
using levels::StageLayout;
using levels::vec;

// A soldier below the level root: a living model, a ragdoll whose hips are a real rigid body, a rifle with its own
// body and a head zone of 2x at 1.8 m. `fields` adds RedManScript fields (",\"isAlly\": true").
inline std::string soldierJson(const std::string& name, const Vector3& at, const std::string& fields = "",
                               bool ally = false) {
    const std::string p = "@" + name;
    return R"({"name": ")" + name + R"(", "tag": ")" + (ally ? "blueman" : "redman") +
           R"(", "transform": {"position": )" + vec(at) + R"(}, "components": [{"type": "RedManScript", "stageAsset": 1,
           "isBillboardAtStart": false, "baseObject": ")" +
           p + R"(/Base", "destroyedObject": ")" + p + R"(/Ragdoll", "hipsRB": ")" + p +
           R"(/Ragdoll/Hips:Rigidbody", "AKObject": ")" + p + R"(/AK", "hitCollider": ")" + p +
           R"(/Base:CapsuleCollider", "specialZones": [")" + p + R"(/Head:ZoneSphereController"])" + fields +
           R"(}, {"type": "Animator"}],
        "children": [
          {"name": "Base", "components": [{"type": "CapsuleCollider"}]},
          {"name": "Ragdoll", "children": [{"name": "Hips", "components": [{"type": "Rigidbody"},
                                                                         {"type": "SphereCollider"}]}]},
          {"name": "AK", "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]},
          {"name": "Head", "transform": {"position": [0, 1.8, 0]},
           "components": [{"type": "ZoneSphereController", "scaler": 2, "radius": 0.3}]}]})";
}

inline RedManScript* soldier(LevelScene& s, const std::string& name) {
    GameObject* o = s.find(name);
    return o ? o->getComponent<RedManScript>() : nullptr;
}

inline DestroyblePropScript* prop(LevelScene& s, const std::string& path) {
    GameObject* o = s.find(path);
    return o ? o->getComponent<DestroyblePropScript>() : nullptr;
}

}  // namespace rl::test::actors
