#include "app/ValidateCommand.h"

#include <cstdio>
#include <string>
#include <utility>

#include "app/GameContentChecks.h"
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
    for (std::string& problem : GameContentChecks(Resources::shared(), loader).run())
        report.problems.push_back(std::move(problem));
    for (const auto& problem : report.problems)
        std::printf("%s\n", problem.c_str());
    std::fprintf(stderr, "validate: %zu files, %zu templates, %zu problems\n", report.filesChecked,
                 report.templatesChecked, report.problems.size());
    return report.ok() ? 0 : 1;
}

}  // namespace rl
