// The two ways the balance report has the built-in player play besides its own: going idle at a stage with a
// launcher or a convoy (--idle-from-stage), and taking the x3 video on every result screen (--triple-money).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/BalanceCampaign.h"
#include "app/BalanceReport.h"
#include "app/LevelResultFile.h"
#include "e2e/RunProcess.h"
#include "platform/content/Resources.h"
#include "platform/content/TemplateLoader.h"

using namespace rl;
using namespace rl::test;

namespace {

struct ThreatLevel {
    std::string path;
    int stage = 0;
};

namespace fs = std::filesystem;

// The first campaign level of the content whose first launcher or convoy is in a stage at or after `from`, with
// that stage.
std::optional<ThreatLevel> firstThreat(int from, const fs::path& content = fs::path(ROTORLINE_SOURCE_DIR) / "content") {
    Resources resources(content.string());
    TemplateLoader loader(resources);
    std::vector<BalanceLevel> levels;
    std::string error;
    if (!BalanceCampaign::read(loader, levels, error)) return std::nullopt;
    for (const BalanceLevel& l : levels)
        if (!l.tutorial && !l.bonus && !l.lethalStages.empty() && l.lethalStages.front().slot >= from)
            return ThreatLevel{l.path, l.lethalStages.front().slot};
    return std::nullopt;
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every launcher clock in the file made too short for anyone to beat: alarm after 0.2 s, missile after 0.5 s.
void shortenClocks(const fs::path& file) {
    std::string text = readText(file);
    text = std::regex_replace(text, std::regex(R"("activationTimer": *[0-9.]+)"), R"("activationTimer": 0.2)");
    text = std::regex_replace(text, std::regex(R"("animationActivationTimer": *[0-9.]+)"),
                              R"("animationActivationTimer": 0.3)");
    text = std::regex_replace(text, std::regex(R"("attackStartTimer": *[0-9.]+)"), R"("attackStartTimer": 0.5)");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

std::vector<AutoPlayer::LevelResult> readResults(const std::string& file) {
    std::vector<AutoPlayer::LevelResult> results;
    std::string error;
    EXPECT_TRUE(LevelResultFile::read(file, results, error)) << error;
    return results;
}

}  // namespace

TEST(BalancePlayOptions, IdleFromAThreatsStageTheBuiltInPlayerClearsTheStagesBeforeAndLosesThere) {
    const std::optional<ThreatLevel> level = firstThreat(2);
    ASSERT_TRUE(level) << "no campaign level has a launcher or a convoy after its first stage";
    const std::string dir = freshDir("idle-from-stage");
    std::filesystem::create_directories(dir);
    const std::string file = dir + "/results";
    const std::string stage = std::to_string(level->stage);
    ProcessResult r = runGame("--headless --idle-from-stage " + stage + " --seed 1 --seconds 600 --ads never --level " +
                              level->path + " --results '" + file + "'");
    SCOPED_TRACE(level->path + " stage " + stage);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("was lost in stage " + stage + ", the built-in player idle from stage " + stage),
              std::string::npos)
        << r.output;
    const std::vector<AutoPlayer::LevelResult> results = readResults(file);
    ASSERT_FALSE(results.empty());
    const AutoPlayer::LevelResult& last = results.back();
    EXPECT_FALSE(last.won);
    EXPECT_EQ(last.stage, level->stage);
    // The stages before were played: something was destroyed, but not everything.
    EXPECT_GT(last.kills, 0);
    EXPECT_LT(last.kills, last.targets);
    // Any loss before it was a replayed try that never got as far.
    for (size_t i = 0; i + 1 < results.size(); ++i)
        EXPECT_LT(results[i].stage, level->stage);
}

TEST(BalancePlayOptions, ALossBeforeTheIdleStageIsReplayedAndNeverTakenForTheStagesOutcome) {
    // A level whose first stage has a launcher, with every launcher's clock too short to beat.
    const fs::path dir = freshDir("idle-from-stage-replays");
    const fs::path content = dir / "content";
    fs::create_directories(dir);
    fs::copy(fs::path(ROTORLINE_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    const std::optional<ThreatLevel> level = firstThreat(1, content);
    ASSERT_TRUE(level && level->stage == 1) << "no campaign level has a launcher or a convoy in its first stage";
    shortenClocks(content / (level->path + ".json"));
    for (const fs::directory_entry& prefab : fs::directory_iterator(content / "prefabs"))
        shortenClocks(prefab.path());
    SCOPED_TRACE(level->path);
    const std::string file = (dir / "results").string();
    ProcessResult r = runGame("--headless --idle-from-stage 2 --seed 1 --seconds 90 --ads never --content '" +
                              content.string() + "' --level " + level->path + " --results '" + file + "'");
    // Every try is lost in stage 1, before the player was to go idle: the level never ends for this run.
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("did not end"), std::string::npos) << r.output;
    const std::vector<AutoPlayer::LevelResult> results = readResults(file);
    ASSERT_GE(results.size(), 2u) << r.output;
    for (const AutoPlayer::LevelResult& result : results) {
        EXPECT_FALSE(result.won);
        EXPECT_EQ(result.stage, 1);
    }
    // The balance report reads that as a stage never reached, not as a loss there.
    EXPECT_EQ(BalanceReport::threatOutcome(2, results), ThreatOutcome::LostBefore);
    // Without going idle the first loss is the run's outcome.
    r = runGame("--headless --autoplay --seed 1 --seconds 90 --ads never --content '" + content.string() +
                "' --level " + level->path + " --results '" + file + "'");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("was lost by the built-in player"), std::string::npos) << r.output;
    EXPECT_EQ(readResults(file).size(), 1u);
}

TEST(BalancePlayOptions, WithTripleMoneyTheVideoPaysEachLevelThreeTimesWhenOneIsReady) {
    // The tutorial (its result screen has no x3 button) and the first campaign level, from a fresh start.
    struct Case {
        const char* ads;
        int times;
    };
    for (const Case& c : {Case{"always", 3}, Case{"never", 1}}) {
        SCOPED_TRACE(c.ads);
        const std::string dir = freshDir(std::string("triple-money-") + c.ads);
        std::filesystem::create_directories(dir);
        const std::string file = dir + "/results";
        ProcessResult r = runGame(std::string("--headless --triple-money --levels 2 --seed 1 --ads ") + c.ads +
                                  " --data-dir '" + dir + "/data' --results '" + file + "'");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const std::vector<AutoPlayer::LevelResult> results = readResults(file);
        ASSERT_EQ(results.size(), 2u) << r.output;
        EXPECT_TRUE(results[0].tutorial);
        EXPECT_LE(results[0].money, 100);
        const AutoPlayer::LevelResult& level = results[1];
        ASSERT_TRUE(level.won);
        ASSERT_GT(level.targets, 0);
        // The level's money is its share destroyed, in percent.
        EXPECT_EQ(level.money, c.times * (level.kills * 100 / level.targets)) << r.output;
        // What the run says it earned is what was paid.
        EXPECT_NE(r.output.find("autoplay: 2 levels won, 0 lost, money " +
                                std::to_string(results[0].money + level.money) + ", "),
                  std::string::npos)
            << r.output;
    }
}
