#pragma once
#include "app/CommandLine.h"

namespace rl {

// `rotorline prefs`: the preference store as "key = value" lines in key order.
class PrefsCommand {
public:
    static int run(const CommandLine& options);
};

}  // namespace rl
