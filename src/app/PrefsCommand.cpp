#include "app/PrefsCommand.h"

#include <cstdio>

#include "platform/prefs/PlayerPrefs.h"

namespace rl {

int PrefsCommand::run(const CommandLine& options) {
    std::string dataDir = options.dataDir.empty() ? CommandLine::defaultDataDir() : options.dataDir;
    // Reading only: a running game's store, a read-only or full disk and a missing dir are all read as they are.
    PlayerPrefs prefs;
    if (!prefs.openForReading(dataDir)) {
        std::fprintf(stderr, "rotorline: prefs: cannot read the store in \"%s\"\n", dataDir.c_str());
        return 1;
    }
    // One line per key: line breaks and backslashes inside texts are escaped.
    auto escape = [](const std::string& text) {
        std::string out;
        for (char c : text) {
            if (c == '\\')
                out += "\\\\";
            else if (c == '\n')
                out += "\\n";
            else if (c == '\r')
                out += "\\r";
            else
                out += c;
        }
        return out;
    };
    for (const auto& [key, value] : prefs.allAsText())
        std::printf("%s = %s\n", escape(key).c_str(), escape(value).c_str());
    return 0;
}

}  // namespace rl
