#pragma once
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/json/Json.h"

namespace rl {

// An analytics event's parameters in the order the game added them. Integers stay numbers, texts stay texts;
// adding a key that is already present replaces its value in place (the first position is kept).
class AnalyticsParams {
public:
    using Value = std::variant<int64_t, float, double, std::string>;
    struct Entry {
        std::string key;
        Value value;
    };

    AnalyticsParams() = default;

    template <std::integral T>
        requires(!std::same_as<T, bool>)
    AnalyticsParams& add(std::string_view key, T value) { return put(key, Value(static_cast<int64_t>(value))); }
    AnalyticsParams& add(std::string_view key, float value) { return put(key, Value(value)); }
    AnalyticsParams& add(std::string_view key, double value) { return put(key, Value(value)); }
    AnalyticsParams& add(std::string_view key, std::string_view value) { return put(key, Value(std::string(value))); }
    AnalyticsParams& add(std::string_view key, const char* value) { return add(key, std::string_view(value)); }
    AnalyticsParams& add(std::string_view key, const std::string& value) { return add(key, std::string_view(value)); }

    const std::vector<Entry>& entries() const { return entries_; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const Value* find(std::string_view key) const;

    // An object with the keys in the order added.
    Json toJson() const;

private:
    AnalyticsParams& put(std::string_view key, Value value);

    std::vector<Entry> entries_;
};

}  // namespace rl
