#include "app/ValidateCommand.h"

#include <algorithm>
#include <cstdio>

#include "game/CampaignContentCheck.h"
#include "platform/content/ContentValidator.h"
#include "platform/content/Resources.h"
#include "platform/content/TemplateLoader.h"
#include "platform/core/Log.h"

namespace rl {

int ValidateCommand::run(const CommandLine& options) {
    if (!options.contentDir.empty()) Resources::shared().setContentRoot(options.contentDir);
    Log::setMinimumLevel(LogLevel::Warning);
    TemplateLoader loader;
    auto report = ContentValidator(loader).run();
    // Then what would stall or crash a run: the campaign's scene, acts, levels, splines, speeds and positions.
    for (std::string& line : CampaignContentCheck(loader).run())
        if (std::find(report.problems.begin(), report.problems.end(), line) == report.problems.end())
            report.problems.push_back(std::move(line));
    for (const auto& problem : report.problems)
        std::printf("%s\n", problem.c_str());
    std::fprintf(stderr, "validate: %zu files, %zu templates, %zu problems\n", report.filesChecked,
                 report.templatesChecked, report.problems.size());
    return report.ok() ? 0 : 1;
}

}  // namespace rl
