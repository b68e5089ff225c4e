/*
 * Measures the campaign by running this same program many times as headless child processes and
 * gathering their result files. The levels are read first, then the jobs are planned, run several
 * at a time and fed into the report as each one ends. The report is then printed as a table and
 * written as CSV and SVG. The exit code is 0 when nothing is broken, 1 when a rule or run is
 * broken or the files cannot be written, and 2 when the runs could not be set up or started.
 */
#include "app/BalanceCommand.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/BalanceCampaign.h"
#include "app/BalanceChart.h"
#include "app/BalanceReport.h"
#include "app/CommandLine.h"
#include "app/LevelResultFile.h"
#include "platform/content/Resources.h"
#include "platform/content/TemplateLoader.h"
#include "platform/core/Log.h"
#include "platform/process/ChildProcess.h"

namespace rl {

namespace {

namespace fs = std::filesystem;

// Simulated seconds a run may take before it is given up: per campaign level (replays included), and for one
// level played directly. A level that does not end in that time is reported as such.
constexpr int kCampaignSecondsPerLevel = 400;
constexpr int kDirectSeconds = 600;

// One child process to run. The kind decides how its results enter the report; for Direct and
// Idle, level is an index into the report's levels.
struct Job {
    enum class Kind { Campaign, Direct, Idle } kind;
    int seed = 1;
    size_t level = 0;  // Direct and Idle
    std::string name;  // for messages: "campaign seed 2", "idle 1/3"
    std::vector<std::string> args;
    std::string results, log;
};

// Flushed before the test, because a failure on buffered text would otherwise show only when the
// stream closes, after the answer was given.
bool writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::trunc);
    out << text;
    out.flush();
    return static_cast<bool>(out);
}

// Used in order: plan fills the job list, runAll works through it, and only then are the report
// and the failures complete.
class BalanceRun {
public:
    // The options are kept by reference and must outlive this object. The report takes over the
    // levels, so plan reads them back from there.
    BalanceRun(const CommandLine& options, std::vector<BalanceLevel> levels, fs::path work)
        : options_(options), report_(std::move(levels), options.seeds), work_(std::move(work)) {}

    // With 22 campaign levels, 3 bonus levels and 3 seeds this makes 3 campaign, 9 direct and 25
    // idle jobs, 37 in all.
    void plan(const std::string& self) {
        const auto& levels = report_.levels();
        // Tutorial levels count as well; only bonus levels are left out, as they get direct runs.
        // The count also sets the time limit: 22 levels allow 22 * 400 = 8800 simulated seconds.
        int campaignLevels = 0;
        for (const BalanceLevel& l : levels)
            campaignLevels += l.bonus ? 0 : 1;
        // The job needs its name before this is called, since both file names come from it. Names
        // must differ between jobs, or runs going at the same time would write to the same files.
        auto common = [&](Job& job, const char* player, int seed) {
            job.results = (work_ / (job.name + ".results")).string();
            job.log = (work_ / (job.name + ".log")).string();
            job.args = {self,    "--headless", player,      "--seed",   std::to_string(seed),
                        "--ads", "never",      "--results", job.results};
            if (!options_.contentDir.empty()) {
                job.args.push_back("--content");
                job.args.push_back(options_.contentDir);
            }
        };
        // The longest runs first.
        for (int seed = 1; seed <= options_.seeds && campaignLevels > 0; ++seed) {
            Job job{Job::Kind::Campaign, seed, 0, "campaign-seed" + std::to_string(seed)};
            common(job, "--autoplay", seed);
            // Each seed has a data directory of its own, because several campaign runs may be
            // under way together.
            const fs::path data = work_ / (job.name + ".data");
            std::error_code ec;
            fs::remove_all(data, ec);  // a fresh start every time
            for (const std::string& a :
                 {std::string("--data-dir"), data.string(), std::string("--levels"), std::to_string(campaignLevels),
                  std::string("--seconds"), std::to_string(kCampaignSecondsPerLevel * campaignLevels)})
                job.args.push_back(a);
            jobs_.push_back(std::move(job));
        }
        for (size_t i = 0; i < levels.size(); ++i) {
            // The bonus test sits in the loop condition, so other levels get no direct runs by the
            // built-in player.
            for (int seed = 1; seed <= options_.seeds && levels[i].bonus; ++seed) {
                Job job{Job::Kind::Direct, seed, i,
                        "bonus" + std::to_string(levels[i].index) + "-seed" + std::to_string(seed)};
                common(job, "--autoplay", seed);
                direct(job, levels[i]);
                jobs_.push_back(std::move(job));
            }
            // Every level, bonus or not, gets one idle run, with seed 1 whatever the number of
            // seeds.
            Job job{Job::Kind::Idle, 1, i, "idle-" + std::to_string(i)};
            common(job, "--idle", 1);
            direct(job, levels[i]);
            jobs_.push_back(std::move(job));
        }
    }

    // Every job, `jobs` at a time, with a progress line; false when one could not start.
    bool runAll(int jobs, const std::string& self) {
        // Process id to index in jobs_, because runs end in any order and a finished one is known
        // only by its id.
        std::map<int, size_t> running;
        size_t next = 0, done = 0;
        while (done < jobs_.size()) {
            // Tops up to the limit before each wait. The limit must be at least 1, which the
            // caller sees to.
            while (static_cast<int>(running.size()) < jobs && next < jobs_.size()) {
                std::string error;
                const int pid = ChildProcess::start(self, jobs_[next].args, jobs_[next].log, error);
                if (pid < 0) {
                    // The newline first leaves the progress line, which is written without one.
                    std::fprintf(stderr, "\nrotorline balance: %s\n", error.c_str());
                    return false;
                }
                running[pid] = next++;
            }
            int code = 0;
            const int pid = ChildProcess::waitAny(code);
            if (pid < 0) break;
            auto it = running.find(pid);
            // A process that is not one of these jobs does not count as done.
            if (it == running.end()) continue;
            collect(jobs_[it->second], code);
            running.erase(it);
            ++done;
            // The carriage return rewrites the same line, and the spaces at the end cover what a
            // longer text left behind.
            std::fprintf(stderr, "\rbalance: %zu of %zu runs done, %zu running   ", done, jobs_.size(), running.size());
            std::fflush(stderr);
        }
        std::fprintf(stderr, "\n");
        return true;
    }

    const BalanceReport& report() const { return report_; }
    const std::vector<std::string>& failures() const { return failures_; }

private:
    void direct(Job& job, const BalanceLevel& level) {
        for (const std::string& a :
             {std::string("--level"), level.path, std::string("--seconds"), std::to_string(kDirectSeconds)})
            job.args.push_back(a);
    }

    // Turns one finished process into report entries, and into a failure line if it went wrong.
    // The result file is read only after exit code 0 or 1, so other codes are reported without a
    // reading error in brackets.
    void collect(const Job& job, int code) {
        std::vector<AutoPlayer::LevelResult> results;
        std::string error;
        // 0 and 1 are outcomes (won, lost or not ended); anything else is a run that went wrong.
        const bool ran = (code == 0 || code == 1) && LevelResultFile::read(job.results, results, error);
        if (!ran)
            failures_.push_back("run: " + job.name + " ended with exit code " + std::to_string(code) +
                                (error.empty() ? "" : " (" + error + ")") + "; its output is in " + job.log);
        // Reached by failed runs too: after a bad exit code the report is handed an empty list.
        switch (job.kind) {
            case Job::Kind::Campaign:
                report_.addCampaignRun(job.seed, results);
                break;
            case Job::Kind::Direct:
                report_.addDirectRun(job.level, job.seed, results);
                break;
            case Job::Kind::Idle:
                // The order of the tests matters: a failed run must not pass for one that did not
                // end, and front() needs a list that is not empty.
                report_.setIdle(job.level, !ran                  ? IdleOutcome::NotRun
                                           : results.empty()     ? IdleOutcome::NotEnded
                                           : results.front().won ? IdleOutcome::Won
                                                                 : IdleOutcome::Lost);
                break;
        }
    }

    const CommandLine& options_;
    BalanceReport report_;
    fs::path work_;
    std::vector<Job> jobs_;
    std::vector<std::string> failures_;
};

}  // namespace

int BalanceCommand::run(const CommandLine& options) {
    // Set before the loader below reads anything; the child runs get the same directory through
    // --content.
    if (!options.contentDir.empty()) Resources::shared().setContentRoot(options.contentDir);
    if (!options.verbose) Log::setMinimumLevel(LogLevel::Warning);
    std::vector<BalanceLevel> levels;
    std::string error;
    {
        // The loader lives only in this block, so it is gone before the child runs start.
        TemplateLoader loader;
        if (!BalanceCampaign::read(loader, levels, error)) {
            std::fprintf(stderr, "rotorline balance: %s\n", error.c_str());
            return 2;
        }
    }
    const std::string self = ChildProcess::selfPath();
    if (self.empty()) {
        std::fprintf(stderr, "rotorline balance: cannot find this program's own file to run it\n");
        return 2;
    }
    const fs::path out = options.outDir.empty() ? fs::path("balance") : fs::path(options.outDir);
    const fs::path work = out / "runs";
    std::error_code ec;
    fs::create_directories(work, ec);
    // Creating a directory that already exists is no error, so write access is tested separately,
    // before any time goes into the runs.
    if (ec || ::access(work.c_str(), W_OK) != 0) {
        std::fprintf(stderr, "rotorline balance: --out \"%s\" cannot be written\n", out.string().c_str());
        return 2;
    }
    // hardware_concurrency may return 0 when the number is unknown; at least one job is run then.
    const int jobs =
        options.jobs > 0 ? options.jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));

    BalanceRun run(options, std::move(levels), work);
    run.plan(self);
    if (!run.runAll(jobs, self)) return 2;
    const BalanceReport& report = run.report();
    // Results go to standard output and progress to standard error, so the table can be redirected
    // on its own.
    std::fputs(report.table().c_str(), stdout);
    // Failed runs are listed ahead of the broken rules and count with them, so one failed run is
    // enough for exit code 1.
    std::vector<std::string> broken = run.failures();
    for (std::string& rule : report.brokenRules())
        broken.push_back(std::move(rule));
    for (const std::string& line : broken)
        std::printf("broken: %s\n", line.c_str());
    const fs::path csv = out / "balance.csv", svg = out / "balance.svg";
    // The SVG is not tried when the CSV fails, and the message names both files.
    if (!writeFile(csv, report.csv()) || !writeFile(svg, BalanceChart::svg(report))) {
        std::fprintf(stderr, "rotorline balance: could not write %s and %s\n", csv.string().c_str(),
                     svg.string().c_str());
        return 1;
    }
    std::printf("balance: %zu levels, %d seeds, %zu broken rules; wrote %s and %s\n", report.levels().size(),
                options.seeds, broken.size(), csv.string().c_str(), svg.string().c_str());
    return broken.empty() ? 0 : 1;
}

}  // namespace rl
