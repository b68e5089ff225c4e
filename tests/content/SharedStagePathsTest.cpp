// Two levels flying the same stage path: `rotorline validate` names the later one and the level it copies, and
// the game still starts (a shared path is a layout fault, not a stall).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "game/CampaignContentCheck.h"
#include "platform/content/ContentTestFiles.h"
#include "platform/content/Resources.h"
#include "platform/content/TemplateLoader.h"

namespace rl::test {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first Flow spline's control points of one level file copied into another's first.
void copyFirstPath(const fs::path& root, const std::string& from, const std::string& to) {
    const std::regex points(R"("controlPoints": \[\s*(\[[^\]]*\],?\s*)*\])");
    std::smatch match;
    const std::string source = read(root / (from + ".json"));
    ASSERT_TRUE(std::regex_search(source, match, points));
    const std::string target = read(root / (to + ".json"));
    const std::string changed =
        std::regex_replace(target, points, match.str(), std::regex_constants::format_first_only);
    ASSERT_NE(changed, target);
    std::ofstream(root / (to + ".json"), std::ios::binary | std::ios::trunc) << changed;
}

struct Checked {
    std::vector<std::string> stalls;
    std::vector<std::string> shared;
};

Checked check(const fs::path& root) {
    Resources resources(root);
    TemplateLoader loader(resources);
    CampaignContentCheck campaign(loader);
    Checked c;
    c.stalls = campaign.run();
    c.shared = campaign.sharedStagePaths();
    return c;
}

bool mentions(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

}  // namespace

TEST(SharedStagePaths, ALevelFlyingAnotherLevelsPathIsNamedWithTheLevelItCopies) {
    ContentTestFiles copy;
    fs::copy(fs::path(ROTORLINE_SOURCE_DIR) / "content", copy.root(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const std::string line = "levels/act0/level1: Stages/Stage1: StageController.flowSpline: the same path";
    const Checked before = check(copy.root());
    EXPECT_TRUE(before.shared.empty()) << "every shipped level flies its own paths: " << before.shared.front();
    // Boat levels sail the ship's lane: their stage paths are never compared.
    EXPECT_FALSE(mentions(before.shared, "levels/bonus/"));

    copyFirstPath(copy.root(), "levels/act0/level0", "levels/act0/level1");
    const Checked after = check(copy.root());
    EXPECT_EQ(after.stalls, before.stalls);  // nothing that stops a run
    ASSERT_EQ(after.shared.size(), 1u);
    EXPECT_TRUE(mentions(after.shared, line)) << after.shared.front();
    EXPECT_TRUE(mentions(after.shared,
                         " control points) as levels/act0/level0: Stages/Stage1; every level flies its "
                         "own paths"))
        << after.shared.front();
}

}  // namespace rl::test
