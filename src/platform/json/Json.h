#pragma once
// The engine's JSON value: null, bool, integer, float, string, array, or an object that keeps its keys
// in insertion order. Parsing and printing live in Json.cpp (the only place the JSON library is included).
//
// Text rules: strict JSON (no comments, no trailing commas; a leading UTF-8 byte order mark is skipped).
// Whole numbers that fit in int64 read as Int, every other number as Float. A key repeated in one object
// keeps the last value at the first key's position. Nesting deeper than maxParseDepth is refused.
// Floats print as the shortest text that reads back to the same value, always with a '.' or an exponent so
// they stay floats; a value made from a float prints the float's shortest digits (0.1f prints "0.1") but
// keeps its exact value (Json(0.1f) equals Json(double(0.1f)), not the 0.1 its text reads back as).
// Non-finite floats have no JSON form and print as null. Invalid UTF-8 in texts prints as U+FFFD.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rl {

class Json {
public:
    enum class Kind { Null, Bool, Int, Float, String, Array, Object };
    using Member = std::pair<std::string, Json>;

    Json() = default;
    Json(std::nullptr_t) {}
    Json(bool b) : kind_(Kind::Bool), int_(b ? 1 : 0) {}
    Json(int v) : kind_(Kind::Int), int_(v) {}
    Json(int64_t v) : kind_(Kind::Int), int_(v) {}
    Json(double v) : kind_(Kind::Float), float_(v) {}
    Json(float v) : kind_(Kind::Float), float_(v), fromFloat_(true) {}
    Json(const char* s) : kind_(Kind::String), string_(s) {}
    Json(std::string s) : kind_(Kind::String), string_(std::move(s)) {}
    Json(std::string_view s) : kind_(Kind::String), string_(s) {}

    static Json array() {
        Json j;
        j.kind_ = Kind::Array;
        return j;
    }
    static Json object() {
        Json j;
        j.kind_ = Kind::Object;
        return j;
    }

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isBool() const { return kind_ == Kind::Bool; }
    bool isInt() const { return kind_ == Kind::Int; }
    bool isNumber() const { return kind_ == Kind::Int || kind_ == Kind::Float; }
    bool isString() const { return kind_ == Kind::String; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isObject() const { return kind_ == Kind::Object; }

    // Accessors return the fallback when the kind does not match (ints convert to floats, not back).
    bool asBool(bool fallback = false) const { return kind_ == Kind::Bool ? int_ != 0 : fallback; }
    int64_t asInt(int64_t fallback = 0) const { return kind_ == Kind::Int ? int_ : fallback; }
    double asDouble(double fallback = 0) const {
        return kind_ == Kind::Float ? float_ : (kind_ == Kind::Int ? static_cast<double>(int_) : fallback);
    }
    const std::string& asString() const;  // empty when not a string

    // Arrays.
    size_t size() const { return kind_ == Kind::Array ? items_.size() : (kind_ == Kind::Object ? members_.size() : 0); }
    const Json& operator[](size_t i) const;  // null value when out of range or not an array
    const std::vector<Json>& items() const { return items_; }
    void push(Json v);  // a null value becomes an array first

    // Objects: keys keep their insertion order; set() replaces in place.
    const std::vector<Member>& members() const { return members_; }
    const Json* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    const Json& operator[](std::string_view key) const;  // null value when absent
    // A null value becomes an object first. The returned reference lives until the next set() on this object.
    Json& set(std::string_view key, Json v);

    // Deep value equality: Int 1 equals Float 1.0, object key order does not matter, NaN equals nothing.
    bool operator==(const Json& o) const;

    // Compact text, keys in stored order, no spaces.
    std::string dump() const;
    std::string dumpPretty(int indent = 2) const;
    // Returns nothing and fills error ("line 3, column 7: ...") when the text is not valid JSON.
    // Lines and columns count from 1; columns count characters (UTF-8 sequences), not bytes.
    static std::optional<Json> parse(std::string_view text, std::string* error = nullptr);
    static constexpr int maxParseDepth = 512;  // keeps printing, comparing and destroying off deep recursion

    // A human-readable name of a kind for content error messages ("a number", "an array").
    static const char* describe(Kind kind);

private:
    Kind kind_ = Kind::Null;
    int64_t int_ = 0;
    double float_ = 0;
    std::string string_;
    std::vector<Json> items_;
    std::vector<Member> members_;
    bool fromFloat_ = false;  // print with float digits

    void writeTo(std::string& out, int indent, int depth) const;  // indent < 0: compact

    friend class JsonBuilder;  // the parser's event handler in Json.cpp fills values directly
};

}  // namespace rl
