// The JSON reader: any bytes parse or are refused with a message; what parses prints back to text that parses
// to the same value. The source map (what the spline editor patches through) reads every text the reader reads,
// with the same shape and spans that nest inside the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/json/Json.h"
#include "platform/json/JsonSourceMap.h"

namespace {

void requireSameShape(const rl::Json& value, const rl::JsonSpan& span, std::string_view text, size_t from, size_t to) {
    rl::fuzz::require(from <= span.begin && span.begin < span.end && span.end <= to, "a span lies inside its parent");
    using K = rl::JsonSpan::Kind;
    switch (value.kind()) {
        case rl::Json::Kind::Null:
            rl::fuzz::require(span.kind == K::Null, "null maps to null");
            break;
        case rl::Json::Kind::Bool:
            rl::fuzz::require(span.kind == K::Bool, "a bool maps to a bool");
            break;
        case rl::Json::Kind::Int:
        case rl::Json::Kind::Float:
            rl::fuzz::require(span.kind == K::Number, "a number maps to a number");
            rl::fuzz::require(text.substr(span.begin, span.end - span.begin) == span.text,
                              "a number's span is its text");
            break;
        case rl::Json::Kind::String:
            rl::fuzz::require(span.kind == K::String, "a text maps to a text");
            break;
        case rl::Json::Kind::Array:
            rl::fuzz::require(span.kind == K::Array && span.items.size() == value.size(), "arrays keep their items");
            for (size_t i = 0; i < value.size(); ++i)
                requireSameShape(value[i], span.items[i], text, span.begin, span.end);
            break;
        case rl::Json::Kind::Object:
            // A repeated key is one member to the reader and two in the map.
            rl::fuzz::require(span.kind == K::Object && span.members.size() >= value.size(), "objects keep members");
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rl::fuzz::quietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto json = rl::Json::parse(text, &error);
    if (!json) {
        rl::fuzz::require(!error.empty(), "a refused text says why");
        return 0;
    }
    const std::string printed = json->dump();
    auto again = rl::Json::parse(printed);
    rl::fuzz::require(again.has_value(), "printed JSON parses");
    rl::fuzz::require(again->dump() == printed, "printing is stable");
    std::string mapError;
    const auto map = rl::JsonSourceMap::parse(text, &mapError);
    rl::fuzz::require(map.has_value(), "the source map reads what the reader reads");
    requireSameShape(*json, *map, text, 0, text.size());
    return 0;
}
