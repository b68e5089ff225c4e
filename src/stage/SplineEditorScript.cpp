#include "stage/SplineEditorScript.h"

#include <cmath>

#include "game/GameControllerScript.h"
#include "level/LevelController.h"
#include "platform/camera/Camera.h"
#include "platform/content/ContentFileWriter.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/input/Input.h"
#include "platform/physics/Ray.h"
#include "platform/scene/Scene.h"
#include "platform/spline/Spline.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"
#include "stage/StageController.h"

namespace rl {

RL_REGISTER_COMPONENT(SplineEditorScript)

void SplineEditorScript::describe(TypeBuilder<SplineEditorScript>& t) {
    t.field("gameController", &SplineEditorScript::gameController)
        .field("statusLabel", &SplineEditorScript::statusLabel);
}

namespace {
const Color kFlowColor{1, 0.35f, 0.2f, 1};
const Color kLookAtColor{0.2f, 0.85f, 1, 1};
const Color kDraggedColor{1, 0.95f, 0.2f, 1};
}  // namespace

void SplineEditorScript::update() {
    StageController* stage = editedStage();
    Camera* camera = viewCamera();
    if (!stage || !camera) {
        dragSpline_.reset();
        handles_.clear();
        showMarkers(false);
        return;
    }
    collectHandles(*stage);
    const Pointer pointer = readPointer();
    if (!pointer.held) {
        dragSpline_.reset();
    } else if (pointer.pressed) {
        startDrag(*camera, pointer.position, pointer.height);
    } else if (isDragging()) {
        drag(*camera, pointer.position);
        collectHandles(*stage);
    }
    showMarkers(true);
}

StageController* SplineEditorScript::editedStage() {
    GameControllerScript* gc = gameController.get();
    LevelController* level = gc ? gc->currentLevelController() : nullptr;
    // Edits belong to the level they were made in; another level starts a new history.
    if (level != level_.get()) {
        editor_.clear();
        level_ = level;
    }
    StageController* stage = level ? level->currentStageController.get() : nullptr;
    return stage && stage->stageState == StageState::Edit ? stage : nullptr;
}

Camera* SplineEditorScript::viewCamera() const {
    // The in-level camera is the one the author looks through while a stage is edited.
    const GameControllerScript* gc = gameController.get();
    Camera* level = gc ? gc->mainCamera.get() : nullptr;
    return level && level->isActiveAndEnabled() ? level : Camera::main();
}

SplineEditorScript::Pointer SplineEditorScript::readPointer() {
    Pointer p;
    if (Input::touchCount() > 0) {
        const Touch t = Input::getTouch(0);
        p.pressed = t.phase == TouchPhase::Began;
        p.held = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
        p.position = t.position;
        return p;
    }
    // The right button lifts and lowers instead.
    p.height = Input::getMouseButton(1) && !Input::getMouseButton(0);
    const int button = p.height ? 1 : 0;
    p.pressed = Input::getMouseButtonDown(button);
    p.held = Input::getMouseButton(button);
    p.position = Input::mousePosition();
    return p;
}

void SplineEditorScript::collectHandles(StageController& stage) {
    handles_.clear();
    for (const Ref<Spline>& ref : {stage.flowSpline, stage.lookAtSpline}) {
        Spline* spline = ref.get();
        if (!spline) continue;
        const Vector3 origin = spline->transform().position();
        const std::vector<Vector3>& points = spline->definedPoints();
        const bool flow = ref == stage.flowSpline;
        for (size_t i = 0; i < points.size(); ++i)
            handles_.push_back({ref, static_cast<int>(i), origin + points[i], flow});
    }
}

void SplineEditorScript::startDrag(const Camera& camera, Vector2 position, bool height) {
    if (UiEventSystem* ui = UiEventSystem::current(); ui && ui->isPointerOverUi(position)) return;
    const Handle* best = nullptr;
    float bestDistance = pickRadius;
    for (const Handle& h : handles_) {
        const Vector3 s = camera.worldToScreenPoint(h.world);
        if (s.z <= camera.nearClipPlane) continue;  // behind the camera
        const float d = std::hypot(s.x - position.x, s.y - position.y);
        if (d <= bestDistance) {
            bestDistance = d;
            best = &h;
        }
    }
    if (!best) return;
    const Ray ray = camera.screenPointToRay({position.x, position.y, 0});
    const Vector3 forward = camera.transform().forward();
    const Vector3 level{forward.x, 0, forward.z};
    planePoint_ = best->world;
    heightOnly_ = height;
    if (height)
        // An upright plane facing the camera: only the height follows the pointer.
        planeNormal_ = level.magnitude() > 0.1f ? level.normalized() : forward;
    else
        // Across the ground at the point's height, unless the view skims that plane; then across the view.
        planeNormal_ = std::fabs(ray.direction.y) >= 0.15f ? Vector3::up() : forward;
    const float along = Vector3::dot(ray.direction, planeNormal_);
    if (std::fabs(along) < 1e-4f) return;
    const float t = Vector3::dot(planePoint_ - ray.origin, planeNormal_) / along;
    grabOffset_ = best->world - ray.getPoint(t);
    dragSpline_ = best->spline;
    dragIndex_ = best->index;
    editor_.remember(*dragSpline_, dragIndex_);
}

void SplineEditorScript::drag(const Camera& camera, Vector2 position) {
    Spline* spline = dragSpline_.get();
    if (!spline) return;
    const Ray ray = camera.screenPointToRay({position.x, position.y, 0});
    const float along = Vector3::dot(ray.direction, planeNormal_);
    if (std::fabs(along) < 1e-4f) return;
    const float t = Vector3::dot(planePoint_ - ray.origin, planeNormal_) / along;
    // Past the horizon the point would fly off to the far plane.
    if (t <= 0 || t > camera.farClipPlane) return;
    Vector3 world = ray.getPoint(t) + grabOffset_;
    if (heightOnly_) world = {planePoint_.x, world.y, planePoint_.z};
    SplineEditor::setPoint(*spline, dragIndex_, world - spline->transform().position());
}

void SplineEditorScript::showMarkers(bool visible) {
    const size_t shown = visible ? handles_.size() : 0;
    while (markers_.size() < shown) {
        GameObject* marker = gameObject()->scene().createObject("SplineEditMarker");
        marker->transform().setLocalScale(Vector3::one() * markerDiameter);
        marker->addComponent<MeshRenderer>()->mesh = MeshKind::Sphere;
        markers_.emplace_back(marker);
    }
    for (size_t i = 0; i < markers_.size(); ++i) {
        GameObject* marker = markers_[i].get();
        if (!marker) continue;
        marker->setActive(i < shown);
        if (i >= shown) continue;
        const Handle& h = handles_[i];
        marker->transform().setPosition(h.world);
        MeshRenderer* renderer = marker->getComponent<MeshRenderer>();
        const bool dragged = h.spline == dragSpline_ && h.index == dragIndex_;
        const Color color = dragged ? kDraggedColor : (h.flow ? kFlowColor : kLookAtColor);
        // Recoloured in place: nothing is allocated per frame while the editor is open.
        if (renderer->materials.size() != 1) renderer->materials.assign(1, Material{});
        renderer->materials[0].color = color;
    }
}

bool SplineEditorScript::undoLastMove() {
    dragSpline_.reset();
    const bool undone = editor_.undo();
    say(undone ? "undone (" + std::to_string(editor_.undoSteps()) + " more)" : "nothing to undo", false);
    return undone;
}

SplineEditor::SaveResult SplineEditorScript::save(const std::string& levelPath) {
    dragSpline_.reset();
    SplineEditor::SaveResult result;
    LevelController* level = level_.get();
    if (!level || levelPath.empty()) {
        result.message = "not saved: no level from a content file is being edited";
    } else {
        ContentFileWriter writer(Resources::shared());
        result = editor_.save(*level->gameObject(), levelPath, writer);
    }
    // Nothing to save is no failure; a refused save is.
    say(result.message, result.message.rfind("not saved", 0) == 0);
    return result;
}

void SplineEditorScript::say(const std::string& message, bool problem) {
    if (Text* label = statusLabel.get()) {
        label->text = message;
        label->gameObject()->setActive(true);
        // A backing between the label and the editor stays hidden until there is something to say.
        std::vector<GameObject*> between;
        Transform* t = label->transform().parent();
        for (; t && t->gameObject() != gameObject(); t = t->parent())
            between.push_back(t->gameObject());
        if (t)
            for (GameObject* o : between)
                o->setActive(true);
    }
    if (problem)
        Log::warning("spline editor: " + message);
    else
        Log::info("spline editor: " + message);
}

}  // namespace rl
