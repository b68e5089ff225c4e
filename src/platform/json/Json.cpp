#include "platform/json/Json.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_map>

namespace rl {

namespace {

const Json& nullJson() {
    static const Json value;
    return value;
}

// Exact comparison of an integer with a float (2^53 + 1 must not equal 2^53).
bool intEqualsFloat(int64_t i, double d) {
    constexpr double limit = 9223372036854775808.0;  // 2^63
    if (!(d >= -limit && d < limit) || std::trunc(d) != d) return false;
    return static_cast<int64_t>(d) == i;
}

// Length of the valid UTF-8 sequence at s[i], or 0 when the bytes there are not one.
size_t utf8SequenceLength(std::string_view s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;  // overlong
        else if (lead == 0xED)
            high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;  // overlong
        else if (lead == 0xF4)
            high = 0x8F;  // beyond U+10FFFF
    } else {
        return 0;
    }
    if (i + length > s.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (size_t k = 2; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    return length;
}

void writeString(std::string& out, std::string_view s) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            const size_t length = utf8SequenceLength(s, i);
            if (length == 0) {
                out += "\xEF\xBF\xBD";  // U+FFFD: the text must stay readable by any JSON reader
                ++i;
            } else {
                out.append(s.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
}

template <typename T>
void writeNumber(std::string& out, T value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, result.ptr);
}

void writeFloat(std::string& out, double value, bool fromFloat) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    const size_t start = out.size();
    if (fromFloat)
        writeNumber(out, static_cast<float>(value));
    else
        writeNumber(out, value);
    // "2" would read back as an integer.
    if (out.find_first_of(".e", start) == std::string::npos) out += ".0";
}

void writeIndent(std::string& out, int indent, int depth) {
    if (indent < 0) return;
    out += '\n';
    out.append(static_cast<size_t>(indent) * static_cast<size_t>(depth), ' ');
}

}  // namespace

// Receives the parser's events and builds the value; keeps a key index per large object so repeated keys
// stay cheap to find.
class JsonBuilder {
public:
    using nj = nlohmann::json;

    bool null() { return add(Json()); }
    bool boolean(bool v) { return add(Json(v)); }
    bool number_integer(nj::number_integer_t v) { return add(Json(static_cast<int64_t>(v))); }
    bool number_unsigned(nj::number_unsigned_t v) {
        if (v <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return add(Json(static_cast<int64_t>(v)));
        return add(Json(static_cast<double>(v)));
    }
    bool number_float(nj::number_float_t v, const nj::string_t&) { return add(Json(static_cast<double>(v))); }
    bool string(nj::string_t& s) { return add(Json(std::move(s))); }
    bool binary(nj::binary_t&) { return false; }  // never produced by JSON text

    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool key(nj::string_t& k) {
        Frame& f = frames_.back();
        f.pendingKey = std::move(k);
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
        errorPosition_ = position;
        errorMessage_ = ex.what();
        return false;
    }

    std::optional<Json> result() { return std::move(root_); }
    bool tooDeep() const { return tooDeep_; }
    size_t errorPosition() const { return errorPosition_; }
    const std::string& errorMessage() const { return errorMessage_; }

private:
    static constexpr size_t indexFrom = 16;  // objects with fewer members are searched linearly

    struct Frame {
        Json value;
        std::string pendingKey;
        std::unordered_map<std::string, size_t> index;
    };

    bool open(Json container) {
        if (frames_.size() >= static_cast<size_t>(Json::maxParseDepth)) {
            tooDeep_ = true;
            return false;
        }
        frames_.push_back(Frame{std::move(container), {}, {}});
        return true;
    }

    bool close() {
        Json done = std::move(frames_.back().value);
        frames_.pop_back();
        return add(std::move(done));
    }

    bool add(Json v) {
        if (frames_.empty()) {
            root_ = std::move(v);
            return true;
        }
        Frame& f = frames_.back();
        if (f.value.kind_ == Json::Kind::Array) {
            f.value.items_.push_back(std::move(v));
            return true;
        }
        auto& members = f.value.members_;
        if (const size_t at = findKey(f); at != members.size()) {
            members[at].second = std::move(v);
            return true;
        }
        if (!f.index.empty() || members.size() + 1 >= indexFrom) {
            if (f.index.empty())
                for (size_t i = 0; i < members.size(); ++i)
                    f.index.emplace(members[i].first, i);
            f.index.emplace(f.pendingKey, members.size());
        }
        members.emplace_back(std::move(f.pendingKey), std::move(v));
        return true;
    }

    size_t findKey(const Frame& f) const {
        const auto& members = f.value.members_;
        if (!f.index.empty()) {
            const auto it = f.index.find(f.pendingKey);
            return it == f.index.end() ? members.size() : it->second;
        }
        for (size_t i = 0; i < members.size(); ++i)
            if (members[i].first == f.pendingKey) return i;
        return members.size();
    }

    std::vector<Frame> frames_;
    std::optional<Json> root_;
    bool tooDeep_ = false;
    size_t errorPosition_ = 0;
    std::string errorMessage_;
};

namespace {

// "line L, column C" of the byte at offset; columns count UTF-8 characters.
std::string location(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    // An editor does not show a byte order mark, so it takes no column.
    if (lineStart == 0 && text.starts_with("\xEF\xBB\xBF") && offset >= 3) lineStart = 3;
    size_t column = 1;
    for (size_t i = lineStart; i < offset; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++column;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The library's message without its own prefix and (often wrong) location.
std::string plainMessage(const std::string& what) {
    std::string_view m = what;
    if (m.starts_with("[json.exception.")) {
        if (const size_t close = m.find("] "); close != std::string_view::npos) m.remove_prefix(close + 2);
    }
    if (m.starts_with("parse error")) {
        if (const size_t colon = m.find(": "); colon != std::string_view::npos) m.remove_prefix(colon + 2);
    }
    return std::string(m);
}

// Offset of the bracket that opens nesting level maxParseDepth + 1. Only used after the parser stopped there,
// so everything before it is valid JSON.
size_t tooDeepOffset(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > Json::maxParseDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

}  // namespace

const std::string& Json::asString() const {
    static const std::string empty;
    return kind_ == Kind::String ? string_ : empty;
}

const Json& Json::operator[](size_t i) const {
    if (kind_ != Kind::Array || i >= items_.size()) return nullJson();
    return items_[i];
}

void Json::push(Json v) {
    if (kind_ == Kind::Null) kind_ = Kind::Array;
    assert(kind_ == Kind::Array && "push() on a value that is not an array");
    if (kind_ != Kind::Array) return;
    items_.push_back(std::move(v));
}

const Json* Json::find(std::string_view key) const {
    if (kind_ != Kind::Object) return nullptr;
    for (const Member& m : members_)
        if (m.first == key) return &m.second;
    return nullptr;
}

const Json& Json::operator[](std::string_view key) const {
    const Json* found = find(key);
    return found ? *found : nullJson();
}

Json& Json::set(std::string_view key, Json v) {
    if (kind_ == Kind::Null) kind_ = Kind::Object;
    assert(kind_ == Kind::Object && "set() on a value that is not an object");
    if (kind_ != Kind::Object) {
        static Json discarded;  // release builds: the value goes nowhere rather than corrupting this one
        discarded = std::move(v);
        return discarded;
    }
    for (Member& m : members_) {
        if (m.first == key) {
            m.second = std::move(v);
            return m.second;
        }
    }
    members_.emplace_back(std::string(key), std::move(v));
    return members_.back().second;
}

bool Json::operator==(const Json& o) const {
    if (kind_ != o.kind_) {
        if (kind_ == Kind::Int && o.kind_ == Kind::Float) return intEqualsFloat(int_, o.float_);
        if (kind_ == Kind::Float && o.kind_ == Kind::Int) return intEqualsFloat(o.int_, float_);
        return false;
    }
    switch (kind_) {
        case Kind::Null:
            return true;
        case Kind::Bool:
        case Kind::Int:
            return int_ == o.int_;
        case Kind::Float:
            return float_ == o.float_;
        case Kind::String:
            return string_ == o.string_;
        case Kind::Array:
            return items_ == o.items_;
        case Kind::Object:
            if (members_.size() != o.members_.size()) return false;
            for (size_t i = 0; i < members_.size(); ++i) {
                const Member& m = members_[i];
                // Same order is the common case; fall back to a lookup otherwise.
                const Json* other = o.members_[i].first == m.first ? &o.members_[i].second : o.find(m.first);
                if (!other || !(m.second == *other)) return false;
            }
            return true;
    }
    return false;
}

void Json::writeTo(std::string& out, int indent, int depth) const {
    switch (kind_) {
        case Kind::Null:
            out += "null";
            return;
        case Kind::Bool:
            out += int_ ? "true" : "false";
            return;
        case Kind::Int:
            writeNumber(out, int_);
            return;
        case Kind::Float:
            writeFloat(out, float_, fromFloat_);
            return;
        case Kind::String:
            writeString(out, string_);
            return;
        case Kind::Array:
            if (items_.empty()) {
                out += "[]";
                return;
            }
            out += '[';
            for (size_t i = 0; i < items_.size(); ++i) {
                if (i) out += ',';
                writeIndent(out, indent, depth + 1);
                items_[i].writeTo(out, indent, depth + 1);
            }
            writeIndent(out, indent, depth);
            out += ']';
            return;
        case Kind::Object:
            if (members_.empty()) {
                out += "{}";
                return;
            }
            out += '{';
            for (size_t i = 0; i < members_.size(); ++i) {
                if (i) out += ',';
                writeIndent(out, indent, depth + 1);
                writeString(out, members_[i].first);
                out += indent >= 0 ? ": " : ":";
                members_[i].second.writeTo(out, indent, depth + 1);
            }
            writeIndent(out, indent, depth);
            out += '}';
            return;
    }
}

std::string Json::dump() const {
    std::string out;
    writeTo(out, -1, 0);
    return out;
}

std::string Json::dumpPretty(int indent) const {
    std::string out;
    writeTo(out, std::max(indent, 0), 0);
    return out;
}

std::optional<Json> Json::parse(std::string_view text, std::string* error) {
    // The library takes a NUL byte for the end of the text and would read "0<NUL>anything" as 0; JSON has no place
    // for one, in a text or between values.
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
        if (error) *error = location(text, nul) + ": unexpected NUL byte";
        return std::nullopt;
    }
    JsonBuilder builder;
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                                       /*strict=*/true, /*ignore_comments=*/false);
    } catch (const std::exception& ex) {
        // The parser reports through the handler; this only catches allocation failures and the like.
        if (error) *error = std::string("cannot read the text: ") + ex.what();
        return std::nullopt;
    }
    if (ok) return builder.result();
    if (error) {
        if (builder.tooDeep()) {
            *error = location(text, tooDeepOffset(text)) + ": nested deeper than " + std::to_string(maxParseDepth) +
                     " levels";
        } else {
            // The library counts the offending character as read; step back onto it.
            const size_t position = builder.errorPosition();
            *error = location(text, position > 0 ? position - 1 : 0) + ": " + plainMessage(builder.errorMessage());
        }
    }
    return std::nullopt;
}

const char* Json::describe(Kind kind) {
    switch (kind) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "a boolean";
        case Kind::Int:
            return "an integer";
        case Kind::Float:
            return "a number";
        case Kind::String:
            return "a text";
        case Kind::Array:
            return "an array";
        case Kind::Object:
            return "an object";
    }
    return "an unknown value";
}

}  // namespace rl
