#pragma once
#include <string>
#include <string_view>

namespace rl {

// Which addresses the game may hand to the desktop's browser opener: http:// or https:// (scheme in any
// letter case) followed by a host, with no whitespace or control characters, at most maxLength bytes.
class WebAddress {
public:
    static constexpr size_t maxLength = 4096;

    // Fills reason (one short phrase) when refused.
    static bool isOpenable(std::string_view url, std::string* reason = nullptr);
    // The address made safe to print in one log line: control characters become '?', long ones are cut.
    static std::string forLog(std::string_view url);
};

}  // namespace rl
