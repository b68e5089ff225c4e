#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rl {

// The attribution service: named events whose parameters are all texts, in the order given.
class IAttribution {
public:
    using TextParams = std::vector<std::pair<std::string, std::string>>;

    virtual ~IAttribution() = default;

    virtual void trackEvent(std::string_view name, const TextParams& params) = 0;
};

}  // namespace rl
