#pragma once
// The level author's spline edits: which splines were touched, the undo history, and the save that writes the
// moved points back into the level's file (only those numbers change) once the new file validates.
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/spline/Spline.h"

namespace rl {

class ContentFileWriter;
class GameObject;

class SplineEditor {
public:
    struct SaveResult {
        bool saved = false;
        int numbersChanged = 0;
        std::string message;  // for the screen and the log
    };

    // Call before a point starts moving: one undo step brings it back here.
    void remember(Spline& spline, int index);
    // Moves a control point (the spline's local space) and rebuilds the curve.
    static void setPoint(Spline& spline, int index, const Vector3& local);
    // Puts the last remembered point back; false when there is nothing to undo.
    bool undo();
    size_t undoSteps() const { return history_.size(); }
    bool hasEdits() const { return !touched_.empty(); }
    // Forgets everything (a new level).
    void clear();

    // Writes every touched spline of the level (its root object, loaded from levelPath) back into that file.
    SaveResult save(const GameObject& levelRoot, const std::string& levelPath, ContentFileWriter& writer);

    // Object names from below the level's root down to the object; empty when the object is not under it.
    static std::vector<std::string> pathBelow(const GameObject& root, const GameObject& object);

private:
    struct Step {
        Ref<Spline> spline;
        int index;
        Vector3 before;
    };
    std::vector<Step> history_;
    std::vector<Ref<Spline>> touched_;
};

}  // namespace rl
