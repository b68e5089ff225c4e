#include "actors/SoldierPoseScript.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/graphics/Animator.h"
#include "platform/graphics/Renderer.h"
#include "platform/math/Quaternion.h"
#include "platform/time/Time.h"

namespace rl {

RL_REGISTER_COMPONENT(SoldierPoseScript)

const std::array<const char*, SoldierPoseScript::kParts> SoldierPoseScript::partNames = {"LegLeft", "LegRight", "Torso",
                                                                                         "ArmLeft", "ArmRight", "Head"};

namespace {

enum Part { LegLeft, LegRight, Torso, ArmLeft, ArmRight, Head };
constexpr float kTwoPi = 6.2831853f;

void findParts(const Ref<GameObject>& root, std::array<Ref<GameObject>, SoldierPoseScript::kParts>& out,
               const std::string& owner) {
    GameObject* r = root.get();
    if (!r) return;
    for (int i = 0; i < SoldierPoseScript::kParts; ++i) {
        Transform* t = r->transform().find(SoldierPoseScript::partNames[static_cast<size_t>(i)]);
        if (t)
            out[static_cast<size_t>(i)] = t->gameObject();
        else
            Log::warning("SoldierPoseScript: " + owner + ": no part " +
                         SoldierPoseScript::partNames[static_cast<size_t>(i)]);
    }
}

}  // namespace

void SoldierPoseScript::describe(TypeBuilder<SoldierPoseScript>& t) {
    t.field("animator", &SoldierPoseScript::animator)
        .field("figure", &SoldierPoseScript::figure)
        .field("ragdollFigure", &SoldierPoseScript::ragdollFigure)
        .field("throws", &SoldierPoseScript::throws)
        .field("runCycle", &SoldierPoseScript::runCycle);
}

void SoldierPoseScript::awake() {
    resolveParts();
    // Soldiers side by side should not step in time: the start of the cycle comes from where the soldier stands.
    const Vector3 p = transform().position();
    state_.time = std::fabs(std::fmod(p.x * 0.37f + p.z * 0.61f, 1.0f)) * runCycle;
}

void SoldierPoseScript::update() {
    Animator* a = animator.get();
    if (!a) return;
    if (!a->enabled()) {
        if (!state_.copied) copyPoseToRagdoll();
        state_.copied = true;
        return;
    }
    state_.copied = false;
    state_.time += Time::deltaTime();
    if (Renderer* r = state_.visibility.get(); r && !r->isVisible()) return;
    applyPose(returnPose(), state_.time);
}

void SoldierPoseScript::resolveParts() {
    if (state_.resolved || !figure) return;
    state_.resolved = true;
    findParts(figure, state_.parts, gameObject()->name());
    findParts(ragdollFigure, state_.ragdollParts, gameObject()->name());
    if (GameObject* torso = state_.parts[Torso].get()) state_.visibility = torso->getComponent<Renderer>();
}

SoldierPose SoldierPoseScript::returnPose() const {
    const Animator* a = animator.get();
    if (!a) return SoldierPose::Idle;
    if (a->getBool("isWave")) return SoldierPose::Wave;
    if (a->getBool("isRunning")) return SoldierPose::Run;
    if (a->getBool("isShooting")) return throws ? SoldierPose::Throw : SoldierPose::Shoot;
    return SoldierPose::Idle;
}

void SoldierPoseScript::applyPose(SoldierPose pose, float time) {
    resolveParts();
    // Euler degrees per part: x swings forward (negative) and back, z lifts an arm sideways.
    Vector3 e[kParts];
    const float cycle = std::sin(time / std::max(runCycle, 0.05f) * kTwoPi);
    const float breath = std::sin(time * 1.7f);
    switch (pose) {
        case SoldierPose::Idle:
            e[ArmLeft] = {-8 + breath * 2, 0, -6};
            e[ArmRight] = {-30, 0, 6};
            e[Head] = {0, breath * 6, 0};
            break;
        case SoldierPose::Run:
            e[LegLeft] = {cycle * 38, 0, 0};
            e[LegRight] = {-cycle * 38, 0, 0};
            e[Torso] = {10, 0, 0};
            e[ArmLeft] = {-cycle * 30 - 20, 0, -4};
            e[ArmRight] = {-55 + cycle * 10, 0, 4};  // the rifle stays in front
            e[Head] = {-6, 0, 0};
            break;
        case SoldierPose::Shoot: {
            const float recoil = std::fabs(std::sin(time * 18)) * 4;
            e[LegLeft] = {-12, 0, 0};
            e[LegRight] = {10, 0, 0};
            e[ArmLeft] = {-80 + recoil, 28, 0};
            e[ArmRight] = {-85 + recoil, -8, 0};
            e[Head] = {6, 0, 0};
            break;
        }
        case SoldierPose::Throw: {
            // Wind up behind the head, swing over, follow through: one throw per 1.5 s.
            const float t = std::fmod(time, 1.5f) / 1.5f;
            const float swing = t < 0.6f ? t / 0.6f * 50 : 50 - (t - 0.6f) / 0.4f * 220;
            e[Torso] = {swing < 0 ? 12.0f : -8.0f, 0, 0};
            e[ArmRight] = {-150 + swing, 0, 8};
            e[ArmLeft] = {-40, 0, -10};
            e[LegLeft] = {-15, 0, 0};
            e[LegRight] = {12, 0, 0};
            break;
        }
        case SoldierPose::Wave: {
            e[ArmRight] = {0, 0, 150 + std::sin(time * 7) * 22};
            e[ArmLeft] = {-8, 0, -6};
            e[Head] = {-5, 0, std::sin(time * 2) * 5};
            break;
        }
    }
    for (int i = 0; i < kParts; ++i)
        if (GameObject* g = state_.parts[static_cast<size_t>(i)].get())
            g->transform().setLocalRotation(Quaternion::euler(e[i]));
}

void SoldierPoseScript::copyPoseToRagdoll() {
    resolveParts();
    for (int i = 0; i < kParts; ++i) {
        GameObject* from = state_.parts[static_cast<size_t>(i)].get();
        GameObject* to = state_.ragdollParts[static_cast<size_t>(i)].get();
        if (from && to) to->transform().setLocalRotation(from->transform().localRotation());
    }
}

}  // namespace rl
