// The JSON reader: any bytes parse or are refused with a message; what parses prints back to text that parses
// to the same value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/json/Json.h"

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
    return 0;
}
