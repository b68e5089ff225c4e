#pragma once
#include <cstdint>
#include <functional>

namespace rl {

// A generation-checked slot in the object table. A zero generation is "none".
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;

    constexpr bool isNone() const { return generation == 0; }
    constexpr explicit operator bool() const { return generation != 0; }
    constexpr bool operator==(const ObjectId&) const = default;
};

}  // namespace rl

template <>
struct std::hash<rl::ObjectId> {
    size_t operator()(const rl::ObjectId& id) const noexcept {
        return std::hash<uint64_t>()((static_cast<uint64_t>(id.generation) << 32) | id.index);
    }
};
