// rotorline balance end to end on a short campaign (the shipped content with the first level of every act, the
// tutorial and one bonus level), one seed: every level gets its row, the csv and the chart are written, and the
// exit code says whether a rule was broken.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "e2e/RunProcess.h"

using namespace rl::test;

namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

size_t countOf(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

bool sanitized() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

}  // namespace

TEST(BalanceCommand, AShortCampaignGetsARowPerLevelACsvAChartAndAnExitCodeForItsRules) {
    // About 20 headless runs; under the sanitizers each is ten times slower, and the report's arithmetic is
    // covered there by the BalanceReport tests.
    if (sanitized()) GTEST_SKIP() << "too slow under the sanitizers";
    const fs::path dir = freshDir("balance");
    const fs::path content = dir / "content";
    fs::create_directories(dir);
    fs::copy(fs::path(ROTORLINE_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    // Only the first level of each list.
    const fs::path main = content / "scenes/main.json";
    const std::string scene = std::regex_replace(
        read(main), std::regex(R"re(("(levelPaths|bonusLevelPaths)": \[\s*"[^"]*")[^\]]*\])re"), "$1]");
    std::ofstream(main, std::ios::binary | std::ios::trunc) << scene;

    const fs::path out = dir / "report";
    ProcessResult r =
        runGame("balance --seeds 1 --jobs 4 --content '" + content.string() + "' --out '" + out.string() + "'");
    ASSERT_TRUE(r.exitCode == 0 || r.exitCode == 1) << r.output;
    EXPECT_EQ(r.exitCode == 1, r.output.find("broken: ") != std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("broken: run: "), std::string::npos) << r.output;  // every run ended as a run should
    // One campaign run, one bonus run, six idle runs.
    EXPECT_NE(r.output.find("balance: 8 of 8 runs done"), std::string::npos) << r.output;
    // The tutorial, four acts' first levels, one bonus level; the built-in player has won the tutorial.
    for (const char* place : {"\ntutorial ", "\n0/0 ", "\n1/0 ", "\n2/0 ", "\n3/0 ", "\nbonus 0 "})
        EXPECT_EQ(countOf(r.output, place), 1u) << place << "\n" << r.output;
    EXPECT_NE(r.output.find(" Common   1/1 100% "), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("not run"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("balance: 6 levels, 1 seeds, "), std::string::npos) << r.output;

    const std::string csv = read(out / "balance.csv");
    EXPECT_EQ(countOf(csv, "\n"), 7u) << csv;
    EXPECT_EQ(csv.rfind("level,path,name,type,", 0), 0u) << csv;
    const std::string svg = read(out / "balance.svg");
    EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}
