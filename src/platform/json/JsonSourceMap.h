#pragma once
// Where each value of a JSON text sits in it, as byte offsets, so a tool can rewrite one value and leave every
// other byte of the file as the author wrote it. Meant for texts Json::parse accepts; the scan stops with an
// error at anything else.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rl {

struct JsonSpanMember;

struct JsonSpan {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    size_t begin = 0;                     // first byte of the value
    size_t end = 0;                       // one past its last byte
    std::string text;                     // strings: the decoded text; numbers: the text as written
    std::vector<JsonSpan> items;          // arrays
    std::vector<JsonSpanMember> members;  // objects, in file order

    // The first member with this key, or null.
    const JsonSpan* find(std::string_view key) const;
};

struct JsonSpanMember {
    std::string key;
    JsonSpan value;
};

class JsonSourceMap {
public:
    // The value tree of the whole text; nothing and an error ("byte 17: ...") when it is not JSON.
    static std::optional<JsonSpan> parse(std::string_view text, std::string* error = nullptr);
};

}  // namespace rl
