// `rotorline validate` checks what the unlockables catalogue means, not only its syntax: a mistake the game would
// refuse at start (and so run without any cosmetic) is reported with its file and field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/RunProcess.h"
#include "platform/content/ContentTestFiles.h"

namespace rl::test {
namespace {

namespace fs = std::filesystem;

struct CatalogueMistake {
    const char* original;  // text that occurs once in content/catalogue/unlocks.json
    const char* broken;
    const char* problem;  // the line validation prints
};

class CatalogueValidation : public ::testing::TestWithParam<CatalogueMistake> {};

TEST_P(CatalogueValidation, AMistakeInTheCatalogueFailsValidationNamingTheField) {
    const CatalogueMistake& m = GetParam();
    ContentTestFiles copy;
    fs::copy(fs::path(ROTORLINE_SOURCE_DIR) / "content", copy.root(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path file = fs::path(copy.root()) / "catalogue" / "unlocks.json";
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    std::string s = text.str();
    const size_t at = s.find(m.original);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(s.find(m.original, at + 1), std::string::npos) << "the original text is not unique";
    s.replace(at, std::string(m.original).size(), m.broken);
    std::ofstream(file, std::ios::trunc) << s;

    const ProcessResult r = runGame("validate --content '" + copy.root() + "'");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find(std::string(m.problem) + "\n"), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(
    Mistakes, CatalogueValidation,
    ::testing::Values(
        // A decal number out of order: the shop would wear the wrong item.
        CatalogueMistake{R"("type": "Decal", "index": 3,)", R"("type": "Decal", "index": 7,)",
                         "catalogue/unlocks: unlocks[6].index: expected 3 (the Decals are numbered 0, 1, 2, ... in "
                         "catalogue order), got 7"},
        // A negative increase: the meter would never fill.
        CatalogueMistake{R"("unlockName": "Tiger Stripes", "unlockIncrease": 34)",
                         R"("unlockName": "Tiger Stripes", "unlockIncrease": -5)",
                         "catalogue/unlocks: unlocks[4].unlockIncrease: expected a positive number, got -5"},
        // A picture that is not among the game's sprites.
        CatalogueMistake{R"("iconSprite": "helmet_4")", R"("iconSprite": "helmet_44")",
                         R"(catalogue/unlocks: unlocks[9].iconSprite: no sprite named "helmet_44")"},
        // A decal texture that does not exist.
        CatalogueMistake{R"({"color": [1, 1, 1, 1], "mainTexture": "decal_9"})",
                         R"({"color": [1, 1, 1, 1], "mainTexture": "decal_99"})",
                         R"(catalogue/unlocks: decalsMaterials[9].mainTexture: no sprite named "decal_99")"},
        // A type the shop has no tab for.
        CatalogueMistake{R"("type": "Helmet", "index": 8,)", R"("type": "Color", "index": 8,)",
                         "catalogue/unlocks: unlocks[17].type: expected Decal or Helmet, got Color"}));

TEST(CatalogueValidation, TheShippedCatalogueIsSound) {
    const ProcessResult r = runGame("validate");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("1 catalogues, 0 problems"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace rl::test
