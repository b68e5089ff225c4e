#pragma once
// The debug editor's hands on the current stage's splines. While the stage is paused for editing (Edit), its flow
// and look-at control points show as markers; a press within a few pixels of one picks the nearest and dragging
// moves it across the horizontal plane at its height (the view plane when the camera looks along that plane); a
// drag with the right mouse button moves it up and down only.
// Each drag is one undo step; SAVE writes the moved points into the level's file (see SplineEditor).
#include <string>
#include <vector>

#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "stage/SplineEditor.h"

namespace rl {

class Camera;
class GameControllerScript;
class LevelController;
class Spline;
class StageController;
class Text;

class SplineEditorScript : public Component {
    RL_COMPONENT(SplineEditorScript, Component)
public:
    static constexpr float pickRadius = 14;        // logical pixels
    static constexpr float markerDiameter = 0.8f;  // metres

    Ref<GameControllerScript> gameController;
    Ref<Text> statusLabel;  // the last save's or undo's outcome

    void update() override;

    // Undoes the last drag; says so on the label.
    bool undoLastMove();
    // Saves the edits into levelPath, the current level's file; says how it went on the label and in the log.
    SplineEditor::SaveResult save(const std::string& levelPath);

    SplineEditor& editor() { return editor_; }
    bool isDragging() const { return dragSpline_.get() != nullptr; }
    // The editable points shown now (world space), for tests and the markers.
    struct Handle {
        Ref<Spline> spline;
        int index;
        Vector3 world;
        bool flow;  // on the flow spline (else the look-at spline)
    };
    const std::vector<Handle>& handles() const { return handles_; }

private:
    struct Pointer {
        bool pressed = false, held = false;
        bool height = false;  // the right mouse button: up and down only
        Vector2 position;
    };
    static Pointer readPointer();
    StageController* editedStage();
    Camera* viewCamera() const;
    void collectHandles(StageController& stage);
    void showMarkers(bool visible);
    void startDrag(const Camera& camera, Vector2 position, bool height);
    void drag(const Camera& camera, Vector2 position);
    void say(const std::string& message, bool problem);

    SplineEditor editor_;
    std::vector<Handle> handles_;
    std::vector<Ref<GameObject>> markers_;
    Ref<LevelController> level_;  // the level the history belongs to
    Ref<Spline> dragSpline_;
    int dragIndex_ = -1;
    Vector3 planePoint_, planeNormal_, grabOffset_;
    bool heightOnly_ = false;
};

}  // namespace rl
