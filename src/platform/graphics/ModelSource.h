#pragma once
#include <memory>
#include <string>

#include "platform/content/FieldCodec.h"
#include "platform/graphics/Model.h"

namespace rl {

// A model, or one node of it, named in content as "models/jeep" (the whole model) or "models/jeep:Wheel" (the
// node and its children, drawn in the node's own space so the scene object stands in for the node). The file is
// loaded and the node looked up while the field is read, so a missing file, a broken file or an unknown node is a
// content error at that field.
struct ModelSource {
    std::string path;
    std::string nodeName;
    std::shared_ptr<const Model> model;
    int node = -1;  // -1: the whole model

    bool operator==(const ModelSource& o) const { return path == o.path && nodeName == o.nodeName; }
    std::string text() const { return nodeName.empty() ? path : path + ":" + nodeName; }
    // Loads what text names; false with a reason when it cannot.
    static bool parse(const std::string& text, const std::string& contentRoot, ModelSource& out, std::string& error);
};

template <>
struct FieldCodec<ModelSource> {
    static std::string typeName() { return "model"; }
    static bool read(ModelSource& out, const Json& j, FieldLoadContext& ctx) {
        if (!j.isString()) {
            ctx.error(std::string("expected a model path, got ") + Json::describe(j.kind()));
            return false;
        }
        std::string error;
        if (!ModelSource::parse(j.asString(), ctx.contentRoot(), out, error)) {
            ctx.error(error);
            return false;
        }
        return true;
    }
    static Json write(const ModelSource& v) { return Json(v.text()); }
};

}  // namespace rl
