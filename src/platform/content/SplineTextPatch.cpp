#include "platform/content/SplineTextPatch.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/json/JsonSourceMap.h"

namespace rl {

namespace {

struct Replacement {
    size_t begin, end;
    std::string text;
};

std::string joined(const std::vector<std::string>& path) {
    std::string out;
    for (const std::string& part : path)
        out += (out.empty() ? "" : "/") + part;
    return out;
}

// The one child of node named name; error says why there is not exactly one.
const JsonSpan* childNamed(const JsonSpan& node, const std::string& name, std::string& error) {
    const JsonSpan* children = node.find("children");
    const JsonSpan* found = nullptr;
    if (children && children->kind == JsonSpan::Kind::Array) {
        for (const JsonSpan& child : children->items) {
            const JsonSpan* n = child.find("name");
            if (!n || n->kind != JsonSpan::Kind::String || n->text != name) continue;
            if (found) {
                error = "two objects are named \"" + name + "\" there";
                return nullptr;
            }
            found = &child;
        }
    }
    if (!found) error = "no object named \"" + name + "\" is written in the file";
    return found;
}

const JsonSpan* splinePoints(const JsonSpan& object) {
    const JsonSpan* components = object.find("components");
    if (!components || components->kind != JsonSpan::Kind::Array) return nullptr;
    for (const JsonSpan& c : components->items) {
        const JsonSpan* type = c.find("type");
        if (!type || type->kind != JsonSpan::Kind::String || type->text != "Spline") continue;
        const JsonSpan* points = c.find("controlPoints");
        if (points && points->kind == JsonSpan::Kind::Array) return points;
    }
    return nullptr;
}

std::optional<std::string> place(const JsonSpan& root, const SplineTextPatch::Edit& edit,
                                 std::vector<Replacement>& out) {
    const std::string where = joined(edit.objectPath) + ": ";
    const JsonSpan* node = &root;
    for (const std::string& name : edit.objectPath) {
        std::string error;
        node = childNamed(*node, name, error);
        if (!node) return where + error;
    }
    const JsonSpan* points = splinePoints(*node);
    if (!points) return where + "no Spline with controlPoints is written on this object";
    if (points->items.size() != edit.points.size())
        return where + "Spline.controlPoints: the file has " + std::to_string(points->items.size()) +
               " points, the edit " + std::to_string(edit.points.size());
    for (size_t i = 0; i < points->items.size(); ++i) {
        const JsonSpan& p = points->items[i];
        const std::string field = where + "Spline.controlPoints[" + std::to_string(i) + "]: ";
        if (p.kind != JsonSpan::Kind::Array || p.items.size() != 3) return field + "expected [x, y, z]";
        const float wanted[3] = {edit.points[i].x, edit.points[i].y, edit.points[i].z};
        for (int axis = 0; axis < 3; ++axis) {
            const JsonSpan& number = p.items[static_cast<size_t>(axis)];
            if (number.kind != JsonSpan::Kind::Number) return field + "expected numbers";
            const double written = std::strtod(number.text.c_str(), nullptr);
            // Unmoved: the loaded float, or a drag that ends on the same millimetre.
            if (static_cast<float>(written) == wanted[axis]) continue;
            if (SplineTextPatch::roundToMillimetres(written) == SplineTextPatch::roundToMillimetres(wanted[axis]))
                continue;
            out.push_back({number.begin, number.end, SplineTextPatch::formatNumber(wanted[axis])});
        }
    }
    return std::nullopt;
}

}  // namespace

double SplineTextPatch::roundToMillimetres(double value) {
    const double rounded = std::round(value * 1000.0) / 1000.0;
    return rounded == 0 ? 0.0 : rounded;
}

std::string SplineTextPatch::formatNumber(float value) {
    if (!std::isfinite(value)) return "0";
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, roundToMillimetres(value), std::chars_format::fixed, 3);
    if (ec != std::errc()) return "0";
    std::string text(buffer, end);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text == "-0" ? "0" : text;
}

SplineTextPatch::Result SplineTextPatch::apply(std::string_view original, const std::vector<Edit>& edits) {
    Result result;
    std::string error;
    const std::optional<JsonSpan> root = JsonSourceMap::parse(original, &error);
    if (!root) {
        result.error = "the file is not valid JSON (" + error + ")";
        return result;
    }
    std::vector<Replacement> replacements;
    for (const Edit& edit : edits) {
        if (std::optional<std::string> why = place(*root, edit, replacements)) {
            result.error = *why;
            return result;
        }
    }
    // From the end backwards, so earlier offsets stay valid.
    std::sort(replacements.begin(), replacements.end(),
              [](const Replacement& a, const Replacement& b) { return a.begin > b.begin; });
    for (size_t i = 1; i < replacements.size(); ++i)
        if (replacements[i].begin == replacements[i - 1].begin) {
            result.error = "the same spline is edited twice in one save";
            return result;
        }
    result.text = std::string(original);
    for (const Replacement& r : replacements)
        result.text.replace(r.begin, r.end - r.begin, r.text);
    result.numbersChanged = static_cast<int>(replacements.size());
    return result;
}

}  // namespace rl
