#pragma once
#include <optional>
#include <string>
#include <vector>

namespace rl {

struct GameSessionOptions;

enum class RunCommand { Play, Validate, Prefs, Balance, Stats, Help, Version };

// Everything the command line can say; parse() never exits the process itself.
struct CommandLine {
    RunCommand command = RunCommand::Play;
    bool headless = false;
    bool autoplay = false;
    bool idle = false;  // --idle: the built-in player only taps start and continue (implies autoplay)
    std::optional<double> seconds;
    std::optional<long> frames;
    std::optional<unsigned long long> seed;
    std::string dataDir;     // empty: the XDG default
    std::string contentDir;  // empty: the installed content
    int screenWidth = 1080, screenHeight = 1920;
    int windowWidth = 540, windowHeight = 960;
    bool windowAsked = false;  // --window was given
    std::string ads;           // empty: the configured fill
    std::string screenshot;
    bool debugControls = false;
    bool verbose = false;
    bool profile = false;  // time and count the allocations of every logic frame; always headless
    // --level: "ACT/LEVEL" (both counted from 0) or a level template path such as "levels/bonus/boat0"; played on
    // a throwaway record, never the player's. Its form is checked here, that it exists once the content is loaded.
    std::string level;
    std::string record;             // write the run's inputs here
    std::string replay;             // play a recorded run back (headless)
    bool replayAnyVersion = false;  // a recording from another build plays on with a warning
    // --levels, or set by main: stop once the built-in player has won this many levels (0: no such stop).
    int autoplayLevels = 0;
    std::string results;  // --results: one line per finished level, for the balance report
    // rotorline balance
    int seeds = 3;       // campaign runs of the built-in player, one per seed
    std::string outDir;  // empty: "balance" in the working folder
    int jobs = 0;        // processes at once; 0: one per core

    static constexpr int maxLevels = 100000;
    static constexpr int maxSeeds = 1000;
    static constexpr int maxJobs = 256;
    std::string html;  // stats: also write the report as a web page here

    // A run longer than this is a typing mistake (about 11 days); frames at 60 per second.
    static constexpr double maxSeconds = 1e6;
    static constexpr long maxFrames = 60'000'000;

    // The --level text is "A/L" with whole numbers, or a relative template path without "..", spaces or quotes.
    static bool levelFormOk(const std::string& text);

    // On a mistake: nothing, and error holds a one-line reason.
    static std::optional<CommandLine> parse(const std::vector<std::string>& args, std::string& error);
    // The paths given exist where they must (content dir, the screenshot's directory) and can be written; false
    // with a one-line reason. Checked before the run starts.
    bool checkPaths(std::string& error) const;
    static std::string usage();
    static std::string defaultDataDir();
    // $XDG_CACHE_HOME/rotorline, else ~/.cache/rotorline; empty when neither is known.
    static std::string defaultCacheDir();
};

// The session a play command sets up.
GameSessionOptions sessionOptions(const CommandLine& options);

}  // namespace rl
