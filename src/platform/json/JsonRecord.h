#pragma once
// Plain records as JSON. A record type lists its fields once, in the order they are written:
//
//   struct WeaponLevels {
//       int speedLevel = 0;
//       int damageLevel = 0;
//       static constexpr auto jsonFields() {
//           return rl::jsonFields(rl::jsonField("speedLevel", &WeaponLevels::speedLevel),
//                                 rl::jsonField("damageLevel", &WeaponLevels::damageLevel));
//       }
//   };
//   std::string text = rl::toJsonText(levels);          // {"speedLevel":0,"damageLevel":0}
//   bool ok = rl::fromJsonText(text, levels, &error);   // keys in any order
//
// jsonFields() must be static constexpr, and calls rl::jsonFields qualified (the member hides the name).
// Field types: bool, integers, float, double, std::string, other records and std::vector of any of these.
// Reading is strict about kinds (an integer field takes only an integer that fits its type, not 2.0; float
// fields take any number). Unknown keys are ignored and missing fields keep the defaults of a fresh T{}
// (not the output's previous values); JsonRecordNotes can list both. Arrays take the length found in the
// text. On any mistake the output is left untouched and the error names the field ("slots[2].speedLevel").
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/json/Json.h"

namespace rl {

template <typename T, typename M>
struct JsonField {
    std::string_view name;
    M T::*member;
};

template <typename T, typename M>
constexpr JsonField<T, M> jsonField(std::string_view name, M T::*member) {
    return {name, member};
}

template <typename... Fields>
constexpr std::tuple<Fields...> jsonFields(Fields... fields) {
    return {fields...};
}

// A type with `static constexpr auto jsonFields()`.
template <typename T>
concept JsonRecordType = requires {
    T::jsonFields();
};

// What a successful read skipped over, as field paths.
struct JsonRecordNotes {
    std::vector<std::string> missingFields;  // left at the defaults
    std::vector<std::string> unknownFields;  // ignored
};

namespace jsonrecord {

template <typename V>
struct IsVector : std::false_type {};
template <typename E, typename A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <typename V>
constexpr bool isSupported() {
    if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, std::string> || std::is_same_v<V, float> ||
                  std::is_same_v<V, double>) {
        return true;
    } else if constexpr (std::is_same_v<V, char> || std::is_same_v<V, wchar_t> || std::is_same_v<V, char8_t> ||
                         std::is_same_v<V, char16_t> || std::is_same_v<V, char32_t>) {
        return false;  // characters are texts, not numbers
    } else if constexpr (std::is_integral_v<V>) {
        return std::is_signed_v<V> || sizeof(V) < sizeof(int64_t);  // must fit a JSON integer
    } else if constexpr (IsVector<V>::value) {
        return isSupported<typename V::value_type>();
    } else {
        return JsonRecordType<V>;
    }
}

template <typename T>
constexpr bool hasUniqueNames() {
    return std::apply(
        [](const auto&... f) {
            const std::string_view names[] = {f.name..., std::string_view()};
            const size_t count = sizeof...(f);
            for (size_t i = 0; i < count; ++i)
                for (size_t j = i + 1; j < count; ++j)
                    if (names[i] == names[j]) return false;
            return true;
        },
        T::jsonFields());
}

template <typename T, typename M>
constexpr void checkField(const JsonField<T, M>&) {
    static_assert(isSupported<M>(),
                  "JSON record fields are bool, integers up to int64, float, double, std::string, records "
                  "(with jsonFields()) or std::vector of these");
}

template <typename T>
void checkRecord() {
    std::apply([](const auto&... f) { (checkField(f), ...); }, T::jsonFields());
    static_assert(hasUniqueNames<T>(), "a record lists the same JSON field name twice");
}

template <typename V>
constexpr const char* expectedKind() {
    if constexpr (std::is_same_v<V, bool>)
        return Json::describe(Json::Kind::Bool);
    else if constexpr (std::is_same_v<V, std::string>)
        return Json::describe(Json::Kind::String);
    else if constexpr (std::is_floating_point_v<V>)
        return Json::describe(Json::Kind::Float);
    else if constexpr (std::is_integral_v<V>)
        return Json::describe(Json::Kind::Int);
    else if constexpr (IsVector<V>::value)
        return Json::describe(Json::Kind::Array);
    else
        return Json::describe(Json::Kind::Object);
}

template <typename V>
Json write(const V& value) {
    if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, std::string> || std::is_floating_point_v<V>) {
        return Json(value);
    } else if constexpr (std::is_integral_v<V>) {
        return Json(static_cast<int64_t>(value));
    } else if constexpr (IsVector<V>::value) {
        Json array = Json::array();
        for (const auto& element : value)
            array.push(write<typename V::value_type>(element));
        return array;
    } else {
        checkRecord<V>();
        Json object = Json::object();
        std::apply([&](const auto&... f) { (object.set(f.name, write(value.*(f.member))), ...); }, V::jsonFields());
        return object;
    }
}

class Reader {
public:
    explicit Reader(JsonRecordNotes* notes) : notes_(notes) {}

    const std::string& error() const { return error_; }

    template <typename V>
    bool read(const Json& json, V& out) {
        if constexpr (std::is_same_v<V, bool>) {
            if (!json.isBool()) return mismatch<V>(json);
            out = json.asBool();
        } else if constexpr (std::is_same_v<V, std::string>) {
            if (!json.isString()) return mismatch<V>(json);
            out = json.asString();
        } else if constexpr (std::is_floating_point_v<V>) {
            if (!json.isNumber()) return mismatch<V>(json);
            const double value = json.asDouble();
            if (std::is_same_v<V, float> &&
                (value > std::numeric_limits<float>::max() || value < -std::numeric_limits<float>::max()))
                return fail(Json(value).dump() + " is out of range for a float");
            out = static_cast<V>(value);
        } else if constexpr (std::is_integral_v<V>) {
            if (!json.isInt()) return mismatch<V>(json);
            const int64_t value = json.asInt();
            if (!std::in_range<V>(value))
                return fail(std::to_string(value) + " is out of range (" +
                            std::to_string(static_cast<int64_t>(std::numeric_limits<V>::min())) + ".." +
                            std::to_string(static_cast<int64_t>(std::numeric_limits<V>::max())) + ")");
            out = static_cast<V>(value);
        } else if constexpr (IsVector<V>::value) {
            if (!json.isArray()) return mismatch<V>(json);
            V elements;
            elements.reserve(json.size());
            for (size_t i = 0; i < json.size(); ++i) {
                typename V::value_type element{};
                const size_t length = path_.size();
                path_ += '[' + std::to_string(i) + ']';
                if (!read(json[i], element)) return false;
                path_.resize(length);
                elements.push_back(std::move(element));
            }
            out = std::move(elements);
        } else {
            checkRecord<V>();
            if (!json.isObject()) return mismatch<V>(json);
            const auto fields = V::jsonFields();
            const bool ok =
                std::apply([&](const auto&... f) { return (readField(json, out.*(f.member), f.name) && ...); }, fields);
            if (!ok) return false;
            if (notes_) {
                for (const Json::Member& m : json.members()) {
                    const bool known =
                        std::apply([&](const auto&... f) { return ((f.name == m.first) || ...); }, fields);
                    if (!known) notes_->unknownFields.push_back(join(m.first));
                }
            }
        }
        return true;
    }

private:
    template <typename M>
    bool readField(const Json& object, M& out, std::string_view name) {
        const Json* value = object.find(name);
        if (!value) {
            if (notes_) notes_->missingFields.push_back(join(name));
            return true;
        }
        const size_t length = path_.size();
        path_ = join(name);
        if (!read(*value, out)) return false;
        path_.resize(length);
        return true;
    }

    std::string join(std::string_view name) const {
        std::string path = path_;
        if (!path.empty()) path += '.';
        path += name;
        return path;
    }

    template <typename V>
    bool mismatch(const Json& json) {
        return fail(std::string("expected ") + expectedKind<V>() + ", found " + Json::describe(json.kind()));
    }

    bool fail(const std::string& message) {
        error_ = path_.empty() ? message : "field '" + path_ + "': " + message;
        return false;
    }

    JsonRecordNotes* notes_;
    std::string path_;
    std::string error_;
};

}  // namespace jsonrecord

template <JsonRecordType T>
Json toJson(const T& record) {
    return jsonrecord::write(record);
}

// Compact text, fields in declared order.
template <JsonRecordType T>
std::string toJsonText(const T& record) {
    return toJson(record).dump();
}

// Fills `out` only when the whole value reads; otherwise fills *error and leaves `out` as it was.
template <JsonRecordType T>
bool fromJson(const Json& json, T& out, std::string* error = nullptr, JsonRecordNotes* notes = nullptr) {
    JsonRecordNotes found;
    jsonrecord::Reader reader(notes ? &found : nullptr);
    T record{};
    if (!reader.read(json, record)) {
        if (error) *error = reader.error();
        return false;
    }
    out = std::move(record);
    if (notes) *notes = std::move(found);
    return true;
}

template <JsonRecordType T>
bool fromJsonText(std::string_view text, T& out, std::string* error = nullptr, JsonRecordNotes* notes = nullptr) {
    const std::optional<Json> json = Json::parse(text, error);
    return json && fromJson(*json, out, error, notes);
}

}  // namespace rl
