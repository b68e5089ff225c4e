// The damage routine: direct hits by tag, area damage, explosions, damage numbers and multi-kill labels.
#include <algorithm>
#include <cmath>
#include <string>

#include "actors/ConvoyObjectController.h"
#include "actors/PalmScript.h"
#include "actors/ShowHealthAndDamage.h"
#include "game/GameControllerScript.h"
#include "level/AirstrikeRocketScript.h"
#include "level/LevelController.h"
#include "platform/camera/Camera.h"
#include "platform/content/TemplateLoader.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "player/PropsContainer.h"
#include "stage/StageActor.h"
#include "stage/StageController.h"
#include "ui/DamageValueAnimationController.h"
#include "ui/HitMarkerScript.h"

namespace rl {

// --- damage -------------------------------------------------------------------------------------------------------

GameObject* LevelController::instantiate(const std::string& path) {
    // An empty path is taken as "nothing to show" and returns null quietly, while a failed load
    // also logs a warning. Callers have to handle null in both cases.
    if (path.empty()) return nullptr;
    LoadResult result = TemplateLoader::shared().instantiate(gameObject()->scene(), path);
    if (!result.ok() || !result.root) {
        Log::warning(objectPath(*gameObject()) + ": LevelController: template \"" + path + "\" did not load");
        return nullptr;
    }
    return result.root;
}

void LevelController::applyDamage(float _damage, const Vector3& _pos, float _r, GameObject* _gameObject) {
    // The outcome describes one call alone. Without the reset, confirmShot could show the marker
    // of an earlier shot.
    lastDamage_ = DamageOutcome{};
    if (!_gameObject) {
        Log::debug("applyDamage gameobject = null");
        return;
    }
    const std::string& tag = _gameObject->tag();
    // Palms and thrown objects return before the area pass below, so a hit on one of them damages
    // nobody nearby, whatever the radius.
    if (tag == "palm") {
        if (PalmScript* palm = _gameObject->getComponent<PalmScript>()) palm->affect(Vector3{0, 1, 0}, _damage, 0);
        return;
    }
    if (tag == "thrownObject") {
        // One hit finishes a thrown object, so it counts as hit and kill at once. The function
        // returns right after destroying it, as the tag is a reference into that object.
        lastDamage_ = DamageOutcome{true, true};
        destroyThrownObject(*_gameObject);
        return;
    }
    if (tag == "redman") {
        if (StageActor* soldier = _gameObject->getComponent<StageActor>()) {
            // The zone factor is applied and rounded down before use: 1.5 times 25 is 37.5, so 37
            // is both dealt and displayed.
            const int d = static_cast<int>(std::floor(soldier->returnZoneScaler(_pos) * _damage));
            damageActor(*soldier, _pos, static_cast<float>(d));
            if (const ShowHealthAndDamage* show = soldier->damageDisplay(); show && show->showDamageAnim)
                showDamageNumber(_pos, d, show->damageScaler);
        }
    } else if (tag == "building" || tag == "vehicle") {
        // For props and vehicles the tagged object is a child, and the actor sits on its parent.
        // Without a parent there is no direct damage, but the area pass still runs.
        Transform* parent = _gameObject->transform().parent();
        if (StageActor* prop = parent ? parent->gameObject()->getComponent<StageActor>() : nullptr) {
            const int d = static_cast<int>(std::floor(prop->returnZoneScaler(_pos) * _damage));
            damageActor(*prop, _pos, static_cast<float>(d));
            if (const ShowHealthAndDamage* show = prop->damageDisplay(); show && show->showDamageAnim)
                showDamageNumber(_pos, d, show->damageScaler);
        } else if (auto* convoy = parent ? parent->gameObject()->getComponent<ConvoyObjectController>() : nullptr;
                   convoy && convoy->isDestroyable) {
            // The gunner's own misses dent a protected vehicle, on the same stretch of road as the enemies' fire.
            convoy->applyDamage(_damage * convoyFriendlyFireScale);
        }
    }

    // The whole level, whatever the stage; a directly hit actor inside the radius is hit again here.
    for (auto& propObject : destroyableBuildingsObjects) {
        // Distance is taken to the object's origin, not to its surface, and must be below the
        // radius, so a radius of 0 reaches nobody. Area damage uses the full value without a zone
        // factor and shows no number.
        GameObject* o = propObject.get();
        StageActor* prop = o ? o->getComponent<StageActor>() : nullptr;
        if (prop && (o->transform().position() - _pos).magnitude() < _r) damageActor(*prop, _pos, _damage);
    }
    for (auto& enemy : enemiesArray) {
        StageActor* soldier = enemy.get();
        if (soldier && (soldier->transform().position() - _pos).magnitude() < _r) damageActor(*soldier, _pos, _damage);
    }
}

// Deals the damage and records the result by comparing the actor before and after. Hitting one
// that is already dead leaves the outcome unchanged, and a kill is recorded only on the change
// from alive to dead. As flags are only raised here, one kill among several area hits is enough.
void LevelController::damageActor(StageActor& actor, const Vector3& pos, float damage) {
    const bool wasAlive = actor.objectiveAlive();
    actor.takeDamage(pos, damage);
    // Direct damage can round down to 0: a factor of 0.5 on 1 still reaches the actor but earns no
    // marker.
    if (!wasAlive || damage <= 0) return;
    lastDamage_.hit = true;
    if (!actor.objectiveAlive()) lastDamage_.kill = true;
}

// Reads what the last applyDamage left behind, so it has to be called after it. A kill takes
// precedence over a hit.
void LevelController::confirmShot() {
    GameObject* crosshair = onScreenFocalPoint.get();
    HitMarkerScript* marker = crosshair ? crosshair->getComponent<HitMarkerScript>() : nullptr;
    if (!marker) return;
    if (lastDamage_.kill)
        marker->showKill();
    else if (lastDamage_.hit)
        marker->showHit();
}

void LevelController::showDamageNumber(const Vector3& pos, int value, float size) {
    GameControllerScript* gc = gameController.get();
    const PropsContainer* props = gc ? gc->propsContainer.get() : nullptr;
    if (!props) return;
    GameObject* number = instantiate(props->damageValueAnimationController);
    if (!number) return;
    number->transform().setParent(&gc->transform(), true);
    const Vector3 copter = copterObject ? copterObject->transform().position() : Vector3{};
    // Brings the number two units from the hit towards the copter, so the target's body is less
    // likely to cover it. A hit at the origin with the copter at (0, 0, 10) puts it at (0, 0, 2).
    // Without a copter the world origin stands in.
    number->transform().setPosition(pos + (copter - pos).normalized() * 2);
    Random& rnd = Random::global();
    // The integer arguments give whole steps, and the vertical one starts at 1, so numbers drift
    // upwards.
    const Vector3 direction{static_cast<float>(rnd.range(-1, 1)), static_cast<float>(rnd.range(1, 3)),
                            static_cast<float>(rnd.range(-1, 1))};
    const float lifetime = 1.2f + rnd.range(-0.2f, 0.3f);
    if (auto* anim = number->getComponent<DamageValueAnimationController>())
        anim->activate(value, size, direction, lifetime, copter);
}

// Damages the soldiers within the scaled radius and counts those for which takeExplosionDamage
// returns true. Props are not touched here.
void LevelController::explodeObject(const Vector3& pos, float force, float explosionRangeScale) {
    const float radius = basePropsExplosionRadius * explosionRangeScale;
    int kills = 0;
    for (auto& enemy : enemiesArray) {
        StageActor* soldier = enemy.get();
        if (soldier && (soldier->transform().position() - pos).magnitude() < radius &&
            soldier->takeExplosionDamage(pos, force, radius))
            ++kills;
    }
    const StageController* stage = currentStageController.get();
    // Five kills earn a label, except during an airstrike. With no current stage the label is
    // still shown.
    if (kills >= 5 && !(stage && stage->stageState == StageState::Airstrike)) showKillLabel(pos, kills);
}

std::string LevelController::killLabelText(int x) {
    if (x >= 1500) return {};
    // The highest threshold is tested first: 12 fails 15, passes 10 and gives "x12" over
    // "ULTRAKILL". Anything below 10 gets the lowest word, so the minimum of five is left to the
    // caller.
    const char* word = x >= 15 ? "INSANEKILL" : x >= 10 ? "ULTRAKILL" : "MEGAKILL";
    return "x" + std::to_string(x) + "\n" + word;
}

void LevelController::showKillLabel(const Vector3& pos, int x) {
    GameObject* label = instantiate(KillLabelPrefab);
    if (!label) return;
    Transform& t = label->transform();
    t.setPosition(pos);
    // Turned the same way as the camera looks, so the caption faces the player.
    if (Camera* cam = mainCamera.get()) t.setForward(cam->transform().forward());
    // Must come before the rise below is built, because that tween's goal is taken from the
    // current height: a kill at height 0 starts at 5 and ends at 7.5.
    t.setPosition(t.position() + Vector3{0, 5, 0} + Vector3{0, 0, 2});
    t.setLocalScale(Vector3{});
    Sequence* seq = Tweens::sequence();
    // The growth and the rise begin together; the shrink is appended after them, and the label is
    // destroyed when it ends.
    seq->append(Tweens::scaleTo(t, Vector3{0.5f, 0.5f, 0.5f}, 0.5f)->setEase(Ease::OutElastic));
    seq->join(Tweens::moveY(t, t.position().y + 2.5f, 1.25f));
    seq->append(Tweens::scaleTo(t, Vector3{}, 0.05f)->setEase(Ease::InCubic));
    Ref<GameObject> owned = label;
    seq->onComplete([owned] {
        if (GameObject* o = owned.get()) o->scene().destroy(o);
    });
    const std::string text = killLabelText(x);
    // From 1500 kills on the text is empty, and the label plays its animation with the template's
    // own caption and colour.
    if (text.empty()) return;
    if (Text* caption = label->getComponentInChildren<Text>(true)) {
        caption->text = text;
        if (x >= 15)
            caption->color = Color{0, 0, 0, 1};
        else if (x >= 10)
            caption->color = Color{1, 0, 0, 1};
    }
}

// Feeds the meter that onEndAirStrikeComplete sets back to 0.
void LevelController::enemyKilledOrPropDestroyed(float value) {
    if (GameControllerScript* gc = gameController.get()) gc->increaseAirstrikeFillcounter(value);
}

}  // namespace rl
