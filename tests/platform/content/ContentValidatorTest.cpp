#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentTestComponents.h"
#include "ContentTestFiles.h"
#include "platform/content/ContentValidator.h"
#include "platform/content/Resources.h"
#include "platform/content/TemplateLoader.h"
#include "platform/core/Object.h"

namespace rl::test {
namespace {

TEST(ContentValidation, EveryTemplateIsBuiltAndDataFilesAreOnlyParsed) {
    ContentTestFiles files;
    files.write("levels/good.json", R"({"name": "Good", "children": [{"name": "S", "template": "prefabs/soldier"}]})");
    files.write("levels/bad.json", R"({"name": "Bad", "components": [{"type": "ContentProbe", "count": "x"}]})");
    files.write("prefabs/soldier.json", R"({"name": "Soldier", "components": [{"type": "ContentProbe"}]})");
    files.write("scenes/main.json",
                R"({"kind": "template", "name": "Main", "children": [{"template": "prefabs/nope"}]})");
    files.write("levels/broken.json", "{\"name\": \"B\"");
    // Data: never built, even though they hold keys a template has.
    files.write("config.json", R"({"name": "Rotorline", "components": 3})");
    files.write("catalogue/weapons.json", R"({"name": "Rifle", "children": 2})");
    files.write("tables/waves.json", R"({"kind": "data", "name": "Waves", "components": "x"})");
    files.write("tables/plain.json", R"({"rows": [1, 2]})");
    files.write("tables/list.json", R"([{"name": "x"}])");
    files.write("tables/weird.json", R"({"kind": "table", "name": "x"})");
    files.write("tables/corrupt.json", "[1,");
    files.write("notes.txt", "not content");
    files.write(".hidden/scratch.json", "{");

    Resources resources(files.root());
    TemplateLoader loader(resources);
    ContentProbe::awakes() = 0;
    const size_t liveBefore = Object::liveCount();
    ContentValidator::Report report = ContentValidator(loader).run();

    EXPECT_EQ(report.problems,
              (std::vector<std::string>{
                  "levels/bad: Bad: ContentProbe.count: expected an integer, got a text",
                  "levels/broken: line 1, column 13: syntax error while parsing object - unexpected end of input; "
                  "expected '}'",
                  "scenes/main: nope: template: no content file \"prefabs/nope.json\"",
                  "tables/corrupt: line 1, column 4: syntax error while parsing value - unexpected end of input; "
                  "expected '[', '{', or a literal",
                  "tables/weird: kind: expected \"template\" or \"data\", got \"table\"",
              }));
    EXPECT_EQ(report.filesChecked, 12u);
    EXPECT_EQ(report.templatesChecked, 4u);  // good, bad, soldier, main
    EXPECT_FALSE(report.ok());
    EXPECT_EQ(ContentProbe::awakes(), 0);
    EXPECT_EQ(Object::liveCount(), liveBefore);
}

TEST(ContentValidation, AMistakeInASharedPrefabIsReportedOnceWhereItIsWritten) {
    ContentTestFiles files;
    files.write("prefabs/soldier.json", R"({"name": "Soldier", "components": [{"type": "ContentProbe", "mode": 1}]})");
    files.write("levels/a.json", R"({"name": "A", "children": [{"template": "prefabs/soldier"}]})");
    files.write("levels/b.json", R"({"name": "B", "children": [{"template": "prefabs/soldier"},
                                     {"name": "Two", "template": "prefabs/soldier"}]})");
    Resources resources(files.root());
    TemplateLoader loader(resources);
    ContentValidator::Report report = ContentValidator(loader).run();
    EXPECT_EQ(report.problems, std::vector<std::string>{"prefabs/soldier: Soldier: ContentProbe.mode: expected one of "
                                                        "Idle, Patrol, Attack, got 1"});
}

TEST(ContentValidation, AMissingContentRootIsOneProblem) {
    Resources resources("/nonexistent/rotorline-content");
    TemplateLoader loader(resources);
    EXPECT_EQ(ContentValidator(loader).run().problems,
              std::vector<std::string>{"content root \"/nonexistent/rotorline-content\" is not a folder"});
}

TEST(ContentValidation, TheShippedContentIsSound) {
    Resources resources(std::string(ROTORLINE_SOURCE_DIR) + "/content");
    TemplateLoader loader(resources);
    ContentValidator::Report report = ContentValidator(loader).run();
    EXPECT_TRUE(report.ok()) << ::testing::PrintToString(report.problems);
}

}  // namespace
}  // namespace rl::test
