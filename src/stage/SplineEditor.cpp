#include "stage/SplineEditor.h"

#include <algorithm>

#include "platform/content/ContentFileWriter.h"
#include "platform/content/SplineTextPatch.h"
#include "platform/scene/GameObject.h"

namespace rl {

void SplineEditor::remember(Spline& spline, int index) {
    const std::vector<Vector3>& points = spline.definedPoints();
    if (index < 0 || index >= static_cast<int>(points.size())) return;
    history_.push_back({Ref<Spline>(&spline), index, points[static_cast<size_t>(index)]});
    if (std::find(touched_.begin(), touched_.end(), Ref<Spline>(&spline)) == touched_.end())
        touched_.emplace_back(&spline);
}

void SplineEditor::setPoint(Spline& spline, int index, const Vector3& local) {
    std::vector<Vector3> points = spline.definedPoints();
    if (index < 0 || index >= static_cast<int>(points.size())) return;
    points[static_cast<size_t>(index)] = local;
    spline.setControlPoints(std::move(points));
}

bool SplineEditor::undo() {
    while (!history_.empty()) {
        const Step step = history_.back();
        history_.pop_back();
        // A spline gone with its level has nothing left to undo.
        if (Spline* spline = step.spline.get()) {
            setPoint(*spline, step.index, step.before);
            return true;
        }
    }
    return false;
}

void SplineEditor::clear() {
    history_.clear();
    touched_.clear();
}

std::vector<std::string> SplineEditor::pathBelow(const GameObject& root, const GameObject& object) {
    std::vector<std::string> path;
    for (const GameObject* o = &object; o;
         o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr) {
        if (o == &root) {
            std::reverse(path.begin(), path.end());
            return path;
        }
        path.push_back(o->name());
    }
    return {};
}

SplineEditor::SaveResult SplineEditor::save(const GameObject& levelRoot, const std::string& levelPath,
                                            ContentFileWriter& writer) {
    SaveResult result;
    std::vector<SplineTextPatch::Edit> edits;
    for (const Ref<Spline>& ref : touched_) {
        const Spline* spline = ref.get();
        if (!spline) continue;
        std::vector<std::string> path = pathBelow(levelRoot, *spline->gameObject());
        if (path.empty()) {
            result.message = "not saved: " + spline->gameObject()->name() + " is not part of the level";
            return result;
        }
        edits.push_back({std::move(path), spline->definedPoints()});
    }
    if (edits.empty()) {
        result.message = "nothing to save: no spline point was moved";
        return result;
    }
    std::string text, error;
    if (!writer.read(levelPath, text, error)) {
        result.message = "not saved: " + error;
        return result;
    }
    const SplineTextPatch::Result patched = SplineTextPatch::apply(text, edits);
    if (!patched.ok()) {
        result.message = "not saved: " + levelPath + ": " + patched.error;
        return result;
    }
    if (patched.numbersChanged == 0) {
        result.message = "nothing to save: " + levelPath + " already has these points";
        return result;
    }
    if (!writer.replace(levelPath, patched.text, error)) {
        result.message = "not saved: " + error;
        return result;
    }
    result.saved = true;
    result.numbersChanged = patched.numbersChanged;
    result.message = "saved " + levelPath + ": " + std::to_string(patched.numbersChanged) + " numbers changed";
    clear();
    return result;
}

}  // namespace rl
