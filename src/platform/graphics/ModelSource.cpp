#include "platform/graphics/ModelSource.h"

#include "platform/graphics/ModelLibrary.h"

namespace rl {

bool ModelSource::parse(const std::string& text, const std::string& contentRoot, ModelSource& out, std::string& error) {
    const size_t colon = text.find(':');
    ModelSource s;
    s.path = text.substr(0, colon);
    if (colon != std::string::npos) {
        s.nodeName = text.substr(colon + 1);
        if (s.nodeName.empty()) {
            error = "empty node name in " + Json(text).dump() + " (write \"path\" or \"path:Node\")";
            return false;
        }
    }
    ModelLibrary::Loaded loaded = ModelLibrary::shared().load(s.path, contentRoot);
    if (!loaded.model) {
        error = loaded.error;
        return false;
    }
    if (!s.nodeName.empty()) {
        s.node = loaded.model->findNode(s.nodeName);
        if (s.node == -1) {
            error = "model " + Json(s.path).dump() + " has no node " + Json(s.nodeName).dump();
            return false;
        }
        if (s.node == -2) {
            error = "model " + Json(s.path).dump() + " has several nodes named " + Json(s.nodeName).dump();
            return false;
        }
    }
    s.model = std::move(loaded.model);
    out = std::move(s);
    return true;
}

}  // namespace rl
