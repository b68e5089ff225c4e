#include "app/ValidateCommand.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/GameContentChecks.h"
#include "game/CampaignContentCheck.h"
#include "platform/content/ContentValidator.h"
#include "platform/content/Resources.h"
#include "platform/content/TemplateLoader.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteLibrary.h"
#include "player/PropsContainer.h"

namespace rl {

namespace {

// The catalogue files' meaning, which a syntax check lets through and the game would refuse at start (leaving the
// run without cosmetics): positions, types, numbering, increases, and the sprites and textures they name.
std::vector<std::string> checkCatalogues(size_t& files) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(Resources::shared().contentRoot()) / "catalogue";
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return {};
    std::vector<std::string> paths;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json" &&
            entry.path().filename().string().front() != '.')
            paths.push_back("catalogue/" + entry.path().stem().string());
    std::sort(paths.begin(), paths.end());

    SpriteAtlas atlas;
    SpriteLibrary::paintAll(atlas);
    auto spriteExists = [&](const std::string& name) { return atlas.find(name) != nullptr; };
    std::vector<std::string> problems;
    for (const std::string& path : paths) {
        Resources::Loaded loaded = Resources::shared().load(path);
        if (!loaded.json) continue;  // a syntax error is reported by the content check
        ++files;
        std::vector<std::optional<UnlockSO>> items;
        std::vector<Material> materials;
        for (std::string& p : PropsContainer::readCatalogue(*loaded.json, path, items, materials, spriteExists))
            problems.push_back(std::move(p));
    }
    return problems;
}

}  // namespace

int ValidateCommand::run(const CommandLine& options) {
    if (!options.contentDir.empty()) Resources::shared().setContentRoot(options.contentDir);
    Log::setMinimumLevel(LogLevel::Warning);
    TemplateLoader loader;
    auto report = ContentValidator(loader).run();
    // Then what would stall or crash a run: the campaign's scene, acts, levels, splines, speeds and positions.
    CampaignContentCheck campaign(loader);
    for (std::string& line : campaign.run())
        if (std::find(report.problems.begin(), report.problems.end(), line) == report.problems.end())
            report.problems.push_back(std::move(line));
    // A level flying another level's path plays, so only validate refuses it (the start-up check lets it run).
    for (std::string& line : campaign.sharedStagePaths())
        report.problems.push_back(std::move(line));
    // What each kind of level and stage needs: convoy vehicles, a ship, side rockets, loadable bonus levels.
    for (std::string& problem : GameContentChecks(Resources::shared(), loader).run())
        report.problems.push_back(std::move(problem));
    size_t catalogues = 0;
    for (std::string& p : checkCatalogues(catalogues))
        report.problems.push_back(std::move(p));
    for (const auto& problem : report.problems)
        std::printf("%s\n", problem.c_str());
    std::fprintf(stderr, "validate: %zu files, %zu templates, %zu catalogues, %zu problems\n", report.filesChecked,
                 report.templatesChecked, catalogues, report.problems.size());
    return report.ok() ? 0 : 1;
}

}  // namespace rl
