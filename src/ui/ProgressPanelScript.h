#pragma once
// The in-level stage panel: one marker per stage of the level, dropping in at the launch, with a bar under the
// stage being played.
#include <string>
#include <vector>

#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace rl {

class StageProgressUIScript;

class ProgressPanelScript : public Component {
    RL_COMPONENT(ProgressPanelScript, Component)
public:
    static constexpr float markerWidth = 120;  // markers sit this far apart, centred on the panel
    static constexpr float dropHeight = 200;
    static constexpr float firstDropDelay = 6;  // seconds before the first marker starts to drop...
    static constexpr float nextDropDelay = 2;   // ...and between the next ones
    static constexpr float dropSeconds = 1.5f;
    static constexpr float barSlideSeconds = 0.5f;

    std::string stageProgressUIPrefab;      // template path of one marker (carries a StageProgressUIScript)
    std::vector<Ref<GameObject>> stagesUI;  // the current level's markers in stage order; none where one failed to load

    // Replaces the markers with stagesNum new ones, progress 0 and bars hidden.
    void setupSatgesUI(int stagesNum);
    void animateStagesUIAppear();
    // Marks stage `index` as the one being played.
    void showBar(int index);
    void updateStageUI(int stage, float progress);

    // Local x of marker i of n.
    static float markerX(int i, int n) {
        return 240 - markerWidth * static_cast<float>(n) + markerWidth * static_cast<float>(i);
    }

private:
    StageProgressUIScript* marker(int index) const;
};

}  // namespace rl
