#include "ui/ProgressPanelScript.h"

#include <string>

#include "platform/content/TemplateLoader.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "ui/StageProgressUIScript.h"

namespace rl {

RL_REGISTER_COMPONENT(ProgressPanelScript)

void ProgressPanelScript::describe(TypeBuilder<ProgressPanelScript>& t) {
    t.field("stageProgressUIPrefab", &ProgressPanelScript::stageProgressUIPrefab)
        .field("stagesUI", &ProgressPanelScript::stagesUI)
        .method("setupSatgesUI", &ProgressPanelScript::setupSatgesUI)
        .method("animateStagesUIAppear", &ProgressPanelScript::animateStagesUIAppear)
        .method("showBar", &ProgressPanelScript::showBar);
}

namespace {
void warn(const Component& c, const std::string& what) {
    Log::warning("ProgressPanelScript on " + c.name() + ": " + what);
}
}  // namespace

void ProgressPanelScript::setupSatgesUI(int stagesNum) {
    for (const Ref<GameObject>& m : stagesUI) {
        if (GameObject* o = m.get()) {
            // Hidden now; the engine frees it at the end of the frame.
            o->setActive(false);
            o->scene().destroy(o);
        }
    }
    stagesUI.clear();
    if (stagesNum <= 0) return;
    if (stageProgressUIPrefab.empty()) return warn(*this, "stageProgressUIPrefab is not set");

    stagesUI.reserve(static_cast<size_t>(stagesNum));
    bool loads = true;
    for (int i = 0; i < stagesNum; ++i) {
        GameObject* root = nullptr;
        if (loads) {
            LoadResult r =
                TemplateLoader::shared().instantiate(gameObject()->scene(), stageProgressUIPrefab, &transform());
            root = r.root;
            loads = r.ok();  // the loader has reported why; the other markers would fail the same way
        }
        stagesUI.emplace_back(root);
        if (!root) continue;
        const float x = markerX(i, stagesNum);
        root->transform().setLocalPosition({x, 0, 0});
        if (auto* rect = root->getComponent<RectTransform>())
            rect->anchoredPosition = {x, 0};
        else
            warn(*this, stageProgressUIPrefab + " has no RectTransform at its root");
        if (auto* m = root->getComponent<StageProgressUIScript>()) {
            m->updateGreenSpriteProgress(0);
            m->hideBar();
        } else {
            warn(*this, stageProgressUIPrefab + " has no StageProgressUIScript at its root");
        }
    }
}

void ProgressPanelScript::animateStagesUIAppear() {
    for (size_t i = 0; i < stagesUI.size(); ++i) {
        GameObject* o = stagesUI[i].get();
        auto* rect = o ? o->getComponent<RectTransform>() : nullptr;
        if (!rect) continue;
        // A drop still running lands first, so its place is the one remembered.
        Tweens::kill(rect, true);
        const Vector2 place = rect->anchoredPosition;
        rect->anchoredPosition = place + Vector2{0, dropHeight};
        UiTweens::anchorPosTo(rect, place, dropSeconds)
            ->setEase(Ease::OutBack)
            ->setDelay(firstDropDelay + nextDropDelay * static_cast<float>(i));
    }
}

void ProgressPanelScript::showBar(int index) {
    for (size_t i = 0; i < stagesUI.size(); ++i)
        if (StageProgressUIScript* m = marker(static_cast<int>(i))) m->hideBar();
    StageProgressUIScript* m = marker(index);
    if (!m) return warn(*this, "no stage marker " + std::to_string(index));
    m->showBar();
    if (index < 1) return;
    GameObject* bar = m->barimage.get();
    auto* rect = bar ? bar->getComponent<RectTransform>() : nullptr;
    if (!rect) return;
    Tweens::kill(rect, true);  // a slide still running ends on its place first
    const Vector2 place = rect->anchoredPosition;
    rect->anchoredPosition.x = place.x - markerWidth;
    UiTweens::anchorPosTo(rect, place, barSlideSeconds)->setEase(Ease::OutElastic);
}

void ProgressPanelScript::updateStageUI(int stage, float progress) {
    if (StageProgressUIScript* m = marker(stage)) m->updateGreenSpriteProgress(progress);
}

StageProgressUIScript* ProgressPanelScript::marker(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= stagesUI.size()) return nullptr;
    GameObject* o = stagesUI[static_cast<size_t>(index)].get();
    return o ? o->getComponent<StageProgressUIScript>() : nullptr;
}

}  // namespace rl
