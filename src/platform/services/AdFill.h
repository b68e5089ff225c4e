#pragma once
#include <optional>
#include <string_view>

#include "platform/content/EnumNames.h"

namespace rl {

// How the simulated ad network fills requests (--ads always|never|flaky, or "ads.fill" in the config):
// Always: every load succeeds. Never: every load fails. Flaky: half the loads fail and one show in ten fails
// to display, drawn from a seeded generator so a run repeats.
RL_ENUM(AdFill, Always, Never, Flaky)

// "always", "never", "flaky" in any letter case; nothing for anything else.
std::optional<AdFill> parseAdFill(std::string_view text);
// The command-line spelling ("always").
const char* adFillText(AdFill fill);

}  // namespace rl
