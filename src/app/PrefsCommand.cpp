#include "app/PrefsCommand.h"

#include <cstdio>

#include "platform/prefs/PlayerPrefs.h"

namespace rl {

int PrefsCommand::run(const CommandLine& options) {
    std::string dataDir = options.dataDir.empty() ? CommandLine::defaultDataDir() : options.dataDir;
    PlayerPrefs prefs;
    if (!prefs.open(dataDir)) {
        std::fprintf(stderr, "rotorline: prefs: cannot open the store in \"%s\"\n", dataDir.c_str());
        return 1;
    }
    for (const auto& [key, value] : prefs.allAsText()) std::printf("%s = %s\n", key.c_str(), value.c_str());
    return 0;
}

}  // namespace rl
