// A copy of the shipped content with one thing missing or out of shape that would stall or crash a run: the
// campaign check names it in one line, and the shipped content has nothing to say.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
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

// Replaces the first match of pattern in a content file.
void edit(const fs::path& root, const std::string& file, const std::string& pattern, const std::string& with) {
    // Callers name a content file relative to the root and without its extension, so "scenes/main"
    // opens scenes/main.json.
    const fs::path path = root / (file + ".json");
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    const std::string changed =
        std::regex_replace(text, std::regex(pattern), with, std::regex_constants::format_first_only);
    // A pattern that matches nothing leaves the text as it was, and that fails here with the
    // pattern shown. The assertion returns only from edit, before the write; the test that called
    // it goes on.
    ASSERT_NE(changed, text) << pattern;
    // The temporary stream closes at the end of the statement, so the new text is written out
    // before the check opens the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << changed;
}

// One way to damage a fresh copy and the text the check must give for it. A null problem marks the
// case that must give no line at all.
struct Stall {
    const char* name;
    std::function<void(const fs::path& root)> breakIt;
    const char* problem;  // part of the one line
};

TEST(StallingContent, EachThingThatWouldStallARunIsNamedInOneLine) {
    const std::vector<Stall> stalls{
        {"shipped", [](const fs::path&) {}, nullptr},
        {"no main scene", [](const fs::path& r) { fs::remove(r / "scenes/main.json"); }, "scenes/main: no main scene"},
        {"a missing level file", [](const fs::path& r) { fs::remove(r / "levels/act0/level2.json"); },
         "GameControllerScript.acts[0]: ActControllerScript.levelPaths[2]: no level file \"levels/act0/level2\""},
        {"a missing tutorial", [](const fs::path& r) { fs::remove_all(r / "levels/tutorial"); },
         "GameControllerScript.tutorialAct: ActControllerScript.levelPaths[0]: no level file"},
        {"an act without levels",
         [](const fs::path& r) {
             // Act 1's first level inside the pattern picks that act's list among the others
             // called "levelPaths"; the match then runs to the list's closing bracket.
             edit(r, "scenes/main", R"("levelPaths": \[\s*"levels/act1/level0"[^\]]*\])", R"("levelPaths": [])");
         },
         "GameControllerScript.acts[1]: the act has no levels"},
        {"three acts",
         [](const fs::path& r) {
             // The greedy group takes everything up to the last comma, so the final string falls
             // outside it: "a", "b", "c", "d" becomes "a", "b", "c".
             edit(r, "scenes/main", R"("acts": \[([^\]]*),\s*"[^"\]]*"\s*\])", R"("acts": [$1])");
         },
         "GameControllerScript.acts: 3 acts set, expected 4"},
        {"a missing bonus level",
         [](const fs::path& r) {
             edit(r, "scenes/main", R"("bonusLevelPaths": \[[^\]]*\])",
                  R"("bonusLevelPaths": ["levels/bonus/nowhere"])");
         },
         "GameControllerScript.bonusLevelPaths[0]: no level file \"levels/bonus/nowhere\""},
        {"a stage that never moves",
         [](const fs::path& r) { edit(r, "levels/act1/level0", R"("dS": 0\.04)", R"("dS": 0)"); },
         "levels/act1/level0: Stages/Stage1: StageController.dS: travel speed 0.0 must be above 0"},
        {"a stage that moves backwards",
         [](const fs::path& r) { edit(r, "levels/act1/level0", R"("dS": 0\.04)", R"("dS": -0.5)"); },
         "StageController.dS: travel speed -0.5 must be above 0"},
        {"a spline of one point",
         [](const fs::path& r) {
             // Points are arrays within an array, so the pattern takes one bracketed point at a
             // time and ends at the outer bracket. Only the first "controlPoints" in the file
             // changes.
             edit(r, "levels/act0/level0", R"("controlPoints": \[\s*(\[[^\]]*\],?\s*)*\])",
                  R"("controlPoints": [[1, 2, 3]])");
         },
         "levels/act0/level0: Stages/Stage1/Flow: Spline.controlPoints: 1 distinct points"},
        {"a spline whose points are all equal",
         [](const fs::path& r) {
             // Three entries still make one distinct point, so the length of the list alone would
             // not reveal this case.
             edit(r, "levels/act0/level0", R"("controlPoints": \[\s*(\[[^\]]*\],?\s*)*\])",
                  R"("controlPoints": [[1, 2, 3], [1, 2, 3], [1, 2, 3]])");
         },
         "Spline.controlPoints: 1 distinct points"},
        {"an object far out",
         [](const fs::path& r) {
             // 1e38 still fits in a float, so the position stays finite and the distance limit has
             // to catch it. The expected text shows the nearest floats with a double's digits,
             // hence -0.6000000238418579 for -0.6.
             edit(r, "levels/act0/level1", R"("position": \[0, -0\.6, 100\])", R"("position": [1e38, -0.6, 100])");
         },
         "transform.position: (9.999999680285692e+37, -0.6000000238418579, 100.0) is farther than 100000 m"},
    };
    const fs::path shipped = fs::path(ROTORLINE_SOURCE_DIR) / "content";
    for (const Stall& s : stalls) {
        SCOPED_TRACE(s.name);
        // Each case gets its own copy inside the loop, so the damage of one case does not add to
        // the next.
        ContentTestFiles copy;
        fs::copy(shipped, copy.root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // The damage is done before Resources and the loader exist, so neither can have read the
        // undamaged file.
        s.breakIt(copy.root());
        Resources resources(copy.root());
        TemplateLoader loader(resources);
        const std::vector<std::string> problems = CampaignContentCheck(loader).run();
        if (!s.problem) {
            // The message is evaluated only when the expectation fails, which is when the list has
            // a first element to show.
            EXPECT_TRUE(problems.empty()) << problems.front();
            continue;
        }
        // Exactly one line is wanted: a single cause that also sets off a second, follow-on
        // problem fails the case. The message shows the first and last lines found.
        ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems.front() + " | " + problems.back());
        EXPECT_NE(problems[0].find(s.problem), std::string::npos) << problems[0];
    }
}

}  // namespace
}  // namespace rl::test
