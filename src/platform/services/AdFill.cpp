#include "platform/services/AdFill.h"

#include <cctype>

namespace rl {

namespace {
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

std::optional<AdFill> parseAdFill(std::string_view text) {
    for (AdFill fill : {AdFill::Always, AdFill::Never, AdFill::Flaky})
        if (equalsIgnoringCase(text, adFillText(fill))) return fill;
    return std::nullopt;
}

const char* adFillText(AdFill fill) {
    switch (fill) {
        case AdFill::Always:
            return "always";
        case AdFill::Never:
            return "never";
        case AdFill::Flaky:
            return "flaky";
    }
    return "always";
}

}  // namespace rl
