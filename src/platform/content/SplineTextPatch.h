#pragma once
// Writes moved spline control points back into a template's text by rewriting only the numbers that changed:
// every other byte (layout, comments of style, other numbers as written) stays as it was.
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector3.h"

namespace rl {

class SplineTextPatch {
public:
    struct Edit {
        // Object names below the file's root, e.g. {"Stages", "Stage1", "Flow"}; the object's first Spline
        // component written in the file holds the points.
        std::vector<std::string> objectPath;
        std::vector<Vector3> points;  // as many as the file lists
    };
    struct Result {
        std::string text;  // the patched text (the original when nothing changed)
        int numbersChanged = 0;
        std::string error;  // why nothing was patched
        bool ok() const { return error.empty(); }
    };

    // All edits or none: any edit that cannot be placed leaves the text as it was and says why.
    static Result apply(std::string_view original, const std::vector<Edit>& edits);

    // A coordinate as the file gets it: millimetres at most, no trailing zeros, no exponent, never "-0".
    static std::string formatNumber(float value);
    // The value as written, rounded as formatNumber rounds, so an unmoved point is never rewritten.
    static double roundToMillimetres(double value);
};

}  // namespace rl
