#pragma once
#include <string>

#include "app/CommandLine.h"

namespace rl {

// `rotorline stats [--data-dir DIR] [--html FILE]`: a summary of the analytics the game wrote in the data dir.
class StatsCommand {
public:
    // Exit code: 0 when the report was printed (an empty or missing file says so), 1 when the file could not be
    // read or the HTML page not written.
    static int run(const CommandLine& options);
    // The report from the analytics file's text, as printed; warning gets the damaged-lines line when any.
    static std::string report(const std::string& text, const std::string& source, std::string* html,
                              std::string& warning);
};

}  // namespace rl
