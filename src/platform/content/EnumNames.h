#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rl {

// "A, B = 2, C" -> {"A", "B", "C"}; used by RL_ENUM.
std::vector<std::string> splitEnumNames(std::string_view list);

// Declares an enum class numbered from 0 and its names for content, logs and analytics:
// RL_ENUM(GameState, Loading, LevelLoad) gives enumNames(GameState{}) and enumName(GameState::Loading).
#define RL_ENUM(Name, ...)                                                                \
    enum class Name { __VA_ARGS__ };                                                      \
    inline const std::vector<std::string>& enumNames(Name) {                              \
        static const std::vector<std::string> names = ::rl::splitEnumNames(#__VA_ARGS__); \
        return names;                                                                     \
    }

template <class E>
concept NamedEnum = requires(E e) {
    { enumNames(e) } -> std::same_as<const std::vector<std::string>&>;
};

template <NamedEnum E>
const std::string& enumName(E value) {
    static const std::string unknown = "?";
    const auto& names = enumNames(E{});
    auto i = static_cast<size_t>(value);
    return i < names.size() ? names[i] : unknown;
}

template <NamedEnum E>
std::optional<E> enumFromName(std::string_view name) {
    const auto& names = enumNames(E{});
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace rl
