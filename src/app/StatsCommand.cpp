#include "app/StatsCommand.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/AnalyticsSummary.h"
#include "app/StatsReport.h"
#include "platform/services/ServiceHub.h"

namespace rl {

std::string StatsCommand::report(const std::string& text, const std::string& source, std::string* html,
                                 std::string& warning) {
    const AnalyticsSummary summary = AnalyticsSummary::fromText(text);
    if (summary.damagedLines > 0)
        warning = "rotorline: stats: skipped " + std::to_string(summary.damagedLines) + " damaged line" +
                  (summary.damagedLines == 1 ? "" : "s") + " in " + source;
    const StatsReport report(summary, source);
    if (html) *html = report.html();
    if (summary.lines == summary.damagedLines) return "stats: " + source + " holds no analytics yet\n";
    return report.text();
}

int StatsCommand::run(const CommandLine& options) {
    namespace fs = std::filesystem;
    const std::string dataDir = options.dataDir.empty() ? CommandLine::defaultDataDir() : options.dataDir;
    const fs::path file = fs::path(dataDir) / ServiceHub::analyticsFileName;
    std::error_code ec;
    const bool present = fs::exists(file, ec);
    std::string text;
    if (!present) {
        std::printf("stats: no analytics in \"%s\" yet (the game writes %s there as it plays)\n", dataDir.c_str(),
                    ServiceHub::analyticsFileName);
    } else {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "rotorline: stats: cannot read %s\n", file.c_str());
            return 1;
        }
        std::ostringstream s;
        s << in.rdbuf();
        text = s.str();
    }
    std::string html, warning;
    const std::string out = report(text, file.string(), options.html.empty() ? nullptr : &html, warning);
    if (present) std::fputs(out.c_str(), stdout);
    std::fflush(stdout);
    if (!warning.empty()) std::fprintf(stderr, "%s\n", warning.c_str());
    if (options.html.empty()) return 0;
    std::ofstream page(options.html, std::ios::binary | std::ios::trunc);
    page << html;
    page.flush();
    if (!page) {
        std::fprintf(stderr, "rotorline: stats: cannot write %s\n", options.html.c_str());
        return 1;
    }
    std::printf("stats: wrote %s\n", options.html.c_str());
    return 0;
}

}  // namespace rl
