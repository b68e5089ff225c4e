// A copy of the shipped content with one mistake put in: validation reports exactly that mistake, naming the
// file, object and field where it is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/content/ContentTestFiles.h"
#include "platform/content/ContentValidator.h"
#include "platform/content/Resources.h"
#include "platform/content/TemplateLoader.h"

namespace rl::test {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Mistake {
    const char* file;      // resource path
    const char* original;  // text that occurs exactly once in the file
    const char* broken;
    const char* problem;  // the one line validation reports
};

TEST(BrokenContent, ValidationReportsTheOneMistakeWhereItIsWritten) {
    const std::vector<Mistake> mistakes{
        // A stage's spline renamed away from the object that holds it.
        {"levels/act1/level0", R"("flowSpline": "@Stages/Stage2/Flow:Spline")",
         R"("flowSpline": "@Stages/Stage2/Flight:Spline")",
         R"(levels/act1/level0: Stages/Stage2: StageController.flowSpline: no object at "@Stages/Stage2/Flight")"},
        // A button wired to a handler the controller does not have.
        {"scenes/main", R"("method": "onSoundSwitch")", R"("method": "onSoundToggle")",
         R"(scenes/main: UI/MenuCanvas/Panel/SoundButton: Button.onClick[0].method: no method "onSoundToggle" on )"
         "GameControllerScript"},
        // A reference naming the wrong kind of component.
        {"scenes/main", R"("mainCamera": "@Rig/MainCamera:Camera")", R"("mainCamera": "@Rig/MainCamera:Light")",
         R"(scenes/main: GameController: GameControllerScript.mainCamera: "@Rig/MainCamera:Light" is a Light, not a )"
         "Camera"},
        // A shared prefab's mistake is reported once, in the prefab, though every level instances it.
        {"prefabs/soldier_red", R"("stageAsset": 1)", R"("stageAsset": "one")",
         "prefabs/soldier_red: Soldier: RedManScript.stageAsset: expected an integer, got a text"},
        // A copter model that is not there.
        {"scenes/main", R"("template": "prefabs/copter_transport")", R"("template": "prefabs/copter_transprot")",
         R"(scenes/main: Rig/Copter1: template: no content file "prefabs/copter_transprot.json")"},
    };
    const fs::path shipped = fs::path(ROTORLINE_SOURCE_DIR) / "content";
    for (const Mistake& m : mistakes) {
        SCOPED_TRACE(m.problem);
        ContentTestFiles copy;
        fs::copy(shipped, copy.root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const fs::path file = fs::path(copy.root()) / (std::string(m.file) + ".json");
        std::string text = readFile(file);
        const size_t at = text.find(m.original);
        ASSERT_NE(at, std::string::npos);
        ASSERT_EQ(text.find(m.original, at + 1), std::string::npos) << "the original text is not unique";
        text.replace(at, std::string(m.original).size(), m.broken);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;

        Resources resources(copy.root());
        TemplateLoader loader(resources);
        ContentValidator::Report report = ContentValidator(loader).run();
        EXPECT_EQ(report.problems, std::vector<std::string>{m.problem});
    }
}

}  // namespace
}  // namespace rl::test
