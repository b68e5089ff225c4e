#include "ui/FingerCanvasController.h"

#include <string>

#include "game/GameControllerScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

namespace rl {

RL_REGISTER_COMPONENT(FingerCanvasController)

void FingerCanvasController::describe(TypeBuilder<FingerCanvasController>& t) {
    t.field("gameControllerScript", &FingerCanvasController::gameControllerScript)
        .field("fingerImage", &FingerCanvasController::fingerImage)
        .field("isFingerActive", &FingerCanvasController::isFingerActive)
        .method("stopSeq", &FingerCanvasController::stopSeq);
}

namespace {
constexpr Color clearWhite{1, 1, 1, 0};
}  // namespace

void FingerCanvasController::awake() {
    if (Image* hand = fingerImage.get()) {
        // The hand lies over the buttons it points at; the tap must reach them.
        hand->raycastTarget = false;
        hand->color = clearWhite;
    }
    rememberPose();
}

void FingerCanvasController::rememberPose() {
    Image* hand = fingerImage.get();
    if (poseKnown_ || !hand) return;
    baseScale_ = hand->transform().localScale();
    baseEuler_ = hand->transform().localEulerAngles();
    poseKnown_ = true;
}

void FingerCanvasController::activateFinger(float _delay, Vector2 _pointTo, Vector2 _pointFrom, float _dt,
                                            float _maxTime) {
    Image* hand = fingerImage.get();
    auto* rect = hand ? hand->gameObject()->getComponent<RectTransform>() : nullptr;
    if (!rect) {
        Log::warning("FingerCanvasController on " + name() + ": fingerImage is not set or has no RectTransform");
        return;
    }
    rememberPose();
    // A new hand replaces the old one entirely: its loop, its fade and a stop still pending.
    if (Engine* engine = Engine::current()) engine->scheduler().cancelInvoke(this, "stopSeq");
    fingerSeq.kill();
    Tweens::kill(hand);
    Transform& tr = hand->transform();
    tr.setLocalScale(baseScale_);
    tr.setLocalEulerAngles(baseEuler_);

    isFingerActive = true;
    rect->setPosition(_pointFrom);
    const float moveSeconds = _dt <= 0 ? 1 : _dt;
    Ref<Image> handRef = hand;
    Sequence* seq = Tweens::sequence();
    seq->setTarget(hand->gameObject());
    if (_delay > 0) seq->appendInterval(_delay);
    seq->appendCallback([handRef] {
        if (Image* h = handRef.get()) h->color = Color::white();
    });
    seq->append(UiTweens::positionTo(rect, _pointTo, moveSeconds));
    seq->join(Tweens::localRotateTo(tr, baseEuler_ + Vector3{0, 0, turnDegrees}, 0.75f));
    seq->append(UiTweens::scaleTo(rect, baseScale_ * 0.95f, 0.3f)->setEase(Ease::OutQuad));
    seq->append(UiTweens::scaleTo(rect, baseScale_, 0.35f)->setEase(Ease::InQuint));
    seq->append(UiTweens::positionTo(rect, _pointFrom, 1)->setEase(Ease::InSine));
    seq->join(Tweens::localRotateTo(tr, baseEuler_, 0.6f));
    seq->setLoops(-1, LoopType::Restart);
    fingerSeq = seq;

    if (_maxTime > 0) {
        if (Engine* engine = Engine::current())
            engine->scheduler().invoke(this, "stopSeq", _maxTime);
        else
            Log::warning("FingerCanvasController: no engine to stop the hand after its time limit");
    }
}

void FingerCanvasController::activateFingerFormCurrentPosition(Vector2 _pointTo, float _dt) {
    activateFinger(0, _pointTo, fingerPosition(), _dt, 0);
}

void FingerCanvasController::deactivateFinger(bool isAnimated) {
    if (!isFingerActive) return;
    isFingerActive = false;
    Image* hand = fingerImage.get();
    Engine* engine = Engine::current();
    if (isAnimated && hand && engine) {
        UiTweens::fadeTo(hand, 0, fadeOutSeconds);
        engine->scheduler().invoke(this, "stopSeq", stopAfterFadeSeconds);
        return;
    }
    if (hand) hand->color.a = 0;
    stopSeq();
}

void FingerCanvasController::stopSeq() {
    fingerSeq.kill();
    // No hand shows any more, also when the loop ended by its time limit.
    isFingerActive = false;
    if (Image* hand = fingerImage.get()) {
        Tweens::kill(hand);
        hand->color = clearWhite;
    }
}

Vector2 FingerCanvasController::fingerPosition() const {
    Image* hand = fingerImage.get();
    auto* rect = hand ? hand->gameObject()->getComponent<RectTransform>() : nullptr;
    return rect ? rect->position() : Vector2{};
}

}  // namespace rl
