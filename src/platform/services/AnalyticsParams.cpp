#include "platform/services/AnalyticsParams.h"

#include <utility>

namespace rl {

AnalyticsParams& AnalyticsParams::put(std::string_view key, Value value) {
    for (Entry& e : entries_) {
        if (e.key == key) {
            e.value = std::move(value);
            return *this;
        }
    }
    entries_.push_back(Entry{std::string(key), std::move(value)});
    return *this;
}

const AnalyticsParams::Value* AnalyticsParams::find(std::string_view key) const {
    for (const Entry& e : entries_)
        if (e.key == key) return &e.value;
    return nullptr;
}

Json AnalyticsParams::toJson() const {
    Json out = Json::object();
    for (const Entry& e : entries_) {
        std::visit([&](const auto& v) { out.set(e.key, Json(v)); }, e.value);
    }
    return out;
}

}  // namespace rl
