/*
 * Reads the program's arguments into a CommandLine, checks the paths they name and hands the
 * settings on to a game session. parse() looks at the text alone and never at the disk;
 * checkPaths() then tests the files and folders, so it belongs after a successful parse and before
 * any work starts. Both report a failure through the error text and their return value. The number
 * and size parsers accept less than the standard conversions they call, so a mistyped value is
 * refused instead of half read.
 */
#include "app/CommandLine.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include "game/GameSession.h"

namespace rl {
namespace {

// Reads "800x600" and writes w and h only when the whole text is good, so a refused size leaves
// them as they were.
bool parseSize(const std::string& text, int& w, int& h) {
    size_t x = text.find('x');
    // Only digits and x get through, because stoi would also take leading spaces and signs.
    if (x == std::string::npos || text.find_first_not_of("0123456789x") != std::string::npos) return false;
    try {
        size_t used = 0;
        // With nothing before the x, stoi throws and the catch below turns that into a refusal; a
        // number too large for an int ends the same way.
        int pw = std::stoi(text.substr(0, x), &used);
        if (used != x) return false;
        int ph = std::stoi(text.substr(x + 1), &used);
        // The second number must use up all the text after the x. In "1x2x3" stoi stops after the
        // 2, having read 1 of 3 characters, so the text is refused.
        if (used != text.size() - x - 1 || pw <= 0 || ph <= 0 || pw > 16384 || ph > 16384) return false;
        w = pw;
        h = ph;
        return true;
    } catch (...) {
        return false;
    }
}

// Digits with at most a leading '-' (and, for seconds, a decimal point or exponent): no spaces, signs or words
// the C library would quietly accept (" -1" read as an unsigned number wraps round).
template <class T>
bool parseNumber(const std::string& text, T& out) {
    // The first character is tested on its own because the conversions skip leading spaces. A
    // leading '.' is meant for seconds such as ".5"; for whole numbers the character set below
    // refuses it.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-' || text[0] == '.'))
        return false;
    const char* allowed = std::is_floating_point_v<T> ? "0123456789.-+eE" : "0123456789-";
    if (text.find_first_not_of(allowed) != std::string::npos) return false;  // no hex, nan or inf
    // out may already have been written when the answer is false: "1-2" stores 1 and then fails
    // the length check. Callers must not use it after a refusal.
    try {
        size_t used = 0;
        if constexpr (std::is_floating_point_v<T>) {
            out = static_cast<T>(std::stod(text, &used));
            if (!std::isfinite(out)) return false;
        } else if constexpr (std::is_unsigned_v<T>) {
            if (text[0] == '-') return false;
            out = static_cast<T>(std::stoull(text, &used));
        } else {
            out = static_cast<T>(std::stol(text, &used));
        }
        // Leftover characters mean the text was not one number, as in "1.5.2", where the
        // conversion stops after 1.5.
        return used == text.size();
    } catch (...) {
        return false;  // out of range included
    }
}

bool isActLevelPair(const std::string& text) {
    const size_t slash = text.find('/');
    // Both sides need at least one digit, so "/2", "1/" and a text without a slash are refused.
    if (slash == 0 || slash == std::string::npos || slash + 1 == text.size()) return false;
    if (text.find_first_not_of("0123456789/") != std::string::npos || text.find('/', slash + 1) != std::string::npos)
        return false;
    // For "12/3" slash is 2 and the second part is 4 - 2 - 1 = 1 character long. The limit also
    // keeps both numbers well inside the range of an int.
    return slash <= 4 && text.size() - slash - 1 <= 4;  // no index of a real campaign has more digits
}

// A template path stays inside the content folder: relative, no "..", a plain set of characters.
bool isTemplatePath(const std::string& text) {
    if (text.empty() || text.size() > 200 || text.front() == '/' || text.back() == '/') return false;
    const char* allowed = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-./";
    if (text.find_first_not_of(allowed) != std::string::npos) return false;
    // Checks the path part by part, which refuses "a//b" and "a/../b" but lets a name with dots in
    // it, such as "a..b", pass. For "a/b" start goes 0, 2, 4, and 4 is past the length of 3, which
    // ends the loop.
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('/', start);
        if (end == std::string::npos) end = text.size();
        const std::string part = text.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

bool CommandLine::levelFormOk(const std::string& text) {
    // Tells only that the text is well formed, not which of the two forms it has: "1/2" fits both.
    // Whether such a level exists is not looked at.
    return isActLevelPair(text) || isTemplatePath(text);
}

std::string CommandLine::defaultDataDir() {
    // A variable that is set but empty counts as unset; otherwise the folder would land at the
    // root of the file system.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/rotorline";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/rotorline";
    // With neither variable set, the data goes to a folder under the current directory, so it
    // depends on where the program was started.
    return "./rotorline-data";
}

// Follows the same order as the data folder but has no local fallback: with neither variable set
// it returns an empty text, which the caller has to allow for.
std::string CommandLine::defaultCacheDir() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::string(xdg) + "/rotorline";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache/rotorline";
    return {};
}

// Written by hand and not derived from parse(), so an option added or changed there has to be
// changed here as well.
std::string CommandLine::usage() {
    return "usage: rotorline [--headless] [--autoplay] [--seconds S | --frames N] [--seed N] [--data-dir DIR]\n"
           "                 [--content DIR] [--screen WxH] [--window WxH] [--ads always|never|flaky]\n"
           "                 [--screenshot FILE] [--debug-controls] [--verbose] [--profile] [--help] [--version]\n"
           "                 [--record FILE | --replay FILE [--replay-any-version]]\n"
           "                 [--level ACT/LEVEL | --level PATH]  play one level (e.g. 1/2, levels/bonus/boat0) on a\n"
           "                                                     throwaway record; with --autoplay the run ends with\n"
           "                                                     that level: exit 0 won, 1 lost\n"
           "                 [--idle]            the idle player: taps start and continue, never aims, fires,\n"
           "                                     calls an airstrike or spends (with --level: exit 0 won, 1 lost\n"
           "                                     or not ended)\n"
           "                 [--levels N]        with --autoplay or --idle, stop once N levels are won\n"
           "                 [--results FILE]    write one line per finished level (for the balance report)\n"
           "       rotorline validate [--content DIR]\n"
           "       rotorline prefs [--data-dir DIR]\n"
           "       rotorline balance [--seeds N] [--out DIR] [--jobs J] [--content DIR]\n"
           "                 plays the campaign headless in J processes: for each seed the built-in player plays\n"
           "                 it through from a fresh start (a level is won at the first try when its first attempt\n"
           "                 in that run was won; a lost level is replayed), each bonus level directly, and the\n"
           "                 idle player every level once; prints a table per level, writes DIR/balance.csv and\n"
           "                 DIR/balance.svg (default DIR: balance; N 3; J one per core) and exits 1 when a level\n"
           "                 breaks a rule\n"
           "       rotorline stats [--data-dir DIR] [--html FILE]  sessions, levels, money and videos from the\n"
           "                                                     analytics the game wrote; --html also writes a page\n";
}

// Returns nothing on the first mistake, with the reason in error. The caller should pass an empty
// error, because several checks write their own message only when none is there yet.
std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    size_t i = 0;
    // A command counts only as the first argument. It has to be known before the options are read,
    // since it decides which of them apply.
    if (!args.empty() && (args[0] == "validate" || args[0] == "prefs" || args[0] == "balance" || args[0] == "stats")) {
        cl.command = args[0] == "validate"  ? RunCommand::Validate
                     : args[0] == "prefs"   ? RunCommand::Prefs
                     : args[0] == "balance" ? RunCommand::Balance
                                            : RunCommand::Stats;
        i = 1;
    }
    // Moves i on to the value, so the loop goes on with the argument after it. The next argument
    // is taken as it is, even when it looks like an option: "--results --idle" names a file
    // "--idle".
    auto value = [&](const std::string& option) -> std::optional<std::string> {
        if (i + 1 >= args.size()) {
            error = option + " needs a value";
            return std::nullopt;
        }
        return args[++i];
    };
    // A whole number from lo to hi, or false with the reason in error.
    auto count = [&](const std::string& option, int lo, int hi, int& out) {
        auto v = value(option);
        // n has no starting value; the order of the tests below makes sure it is read only after
        // parseNumber has succeeded.
        long n;
        if (!v || !parseNumber(*v, n) || n < lo || n > hi) {
            // When the value was missing, value() has already said so, and that message is kept
            // over the one about the range.
            if (error.empty())
                error = option + " needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                        ", got \"" + (v ? *v : "") + "\"";
            return false;
        }
        out = static_cast<int>(n);
        return true;
    };
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option belongs to playing unless its branch says otherwise, so a new one is refused
        // for the other commands until it clears this flag.
        bool playOnly = true;
        bool balanceOnly = false;
        if (a == "--help" || a == "-h") {
            // Help and version win at once: the arguments after them are not read, and the checks
            // at the end of parse() are skipped.
            cl.command = RunCommand::Help;
            return cl;
        } else if (a == "--version") {
            cl.command = RunCommand::Version;
            return cl;
        } else if (a == "--content" || a == "--data-dir") {
            auto v = value(a);
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = a + " needs a directory, got an empty text";
                return std::nullopt;
            }
            (a == "--content" ? cl.contentDir : cl.dataDir) = *v;
            playOnly = false;
        } else if (a == "--verbose") {
            cl.verbose = true;
            playOnly = false;
        } else if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--autoplay") {
            cl.autoplay = true;
        } else if (a == "--idle") {
            // The idle player runs on the autoplay setting too, so --idle alone is enough and the
            // order of the two options does not matter.
            cl.autoplay = true;
            cl.idle = true;
        } else if (a == "--levels") {
            if (!count(a, 1, maxLevels, cl.autoplayLevels)) return std::nullopt;
        } else if (a == "--results") {
            auto v = value(a);
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = a + " needs a file name, got an empty text";
                return std::nullopt;
            }
            cl.results = *v;
        } else if (a == "--seeds" || a == "--jobs") {
            const bool seeds = a == "--seeds";
            // The last argument picks the field itself, not a copy, so count() writes straight
            // into seeds or jobs, and only when the number is in range.
            if (!count(a, 1, seeds ? maxSeeds : maxJobs, seeds ? cl.seeds : cl.jobs)) return std::nullopt;
            // Both flags are needed: clearing playOnly lets the option past the first half of the
            // check below, and balanceOnly then limits it to the balance command.
            playOnly = false;
            balanceOnly = true;
        } else if (a == "--out") {
            auto v = value(a);
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--out needs a directory, got an empty text";
                return std::nullopt;
            }
            cl.outDir = *v;
            playOnly = false;
            balanceOnly = true;
        } else if (a == "--profile") {
            // The profile measures the logic frame alone, so it never opens a window.
            cl.profile = true;
            cl.headless = true;
        } else if (a == "--debug-controls") {
            cl.debugControls = true;
        } else if (a == "--seconds") {
            auto v = value(a);
            double s;
            if (!v || !parseNumber(*v, s) || s < 0 || s > maxSeconds) {
                // The same pattern serves the options below: a message already set by value(),
                // such as "--seconds needs a value", is more exact and is not overwritten.
                if (error.empty())
                    error = "--seconds needs a number of seconds from 0 to " + std::to_string(int(maxSeconds)) +
                            ", got \"" + (v ? *v : "") + "\"";
                return std::nullopt;
            }
            cl.seconds = s;
        } else if (a == "--frames") {
            auto v = value(a);
            long n;
            if (!v || !parseNumber(*v, n) || n < 0 || n > maxFrames) {
                if (error.empty())
                    error = "--frames needs a whole number from 0 to " + std::to_string(maxFrames) + ", got \"" +
                            (v ? *v : "") + "\"";
                return std::nullopt;
            }
            cl.frames = n;
        } else if (a == "--seed") {
            auto v = value(a);
            unsigned long long n;
            // Takes the whole range of the unsigned type. A negative seed is refused and not
            // wrapped round to a huge one.
            if (!v || !parseNumber(*v, n)) {
                if (error.empty()) error = "--seed needs a whole number, got \"" + (v ? *v : "") + "\"";
                return std::nullopt;
            }
            cl.seed = n;
        } else if (a == "--screen" || a == "--window") {
            auto v = value(a);
            int w, h;
            if (!v || !parseSize(*v, w, h)) {
                if (error.empty()) error = a + " needs WIDTHxHEIGHT, got \"" + (v ? *v : "") + "\"";
                return std::nullopt;
            }
            (a == "--screen" ? cl.screenWidth : cl.windowWidth) = w;
            (a == "--screen" ? cl.screenHeight : cl.windowHeight) = h;
            // Records that a size was asked for, which the width and height cannot show when they
            // happen to equal the defaults.
            if (a == "--window") cl.windowAsked = true;
        } else if (a == "--ads") {
            auto v = value(a);
            if (!v || (*v != "always" && *v != "never" && *v != "flaky")) {
                if (error.empty()) error = "--ads takes always, never or flaky, got \"" + (v ? *v : "") + "\"";
                return std::nullopt;
            }
            cl.ads = *v;
        } else if (a == "--level") {
            auto v = value(a);
            if (!v) return std::nullopt;
            // Checks the form only, so a level that does not exist still gets through here.
            if (!levelFormOk(*v)) {
                error =
                    "--level needs ACT/LEVEL (e.g. 1/2) or a level template path (e.g. levels/act1/level2), got \"" +
                    *v + "\"";
                return std::nullopt;
            }
            cl.level = *v;
        } else if (a == "--screenshot") {
            auto v = value(a);
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--screenshot needs a file name, got an empty text";
                return std::nullopt;
            }
            cl.screenshot = *v;
        } else if (a == "--record" || a == "--replay") {
            auto v = value(a);
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = a + " needs a file name, got an empty text";
                return std::nullopt;
            }
            (a == "--record" ? cl.record : cl.replay) = *v;
            // A replay is exact only in headless frames.
            if (a == "--replay") cl.headless = true;
        } else if (a == "--html" && cl.command == RunCommand::Stats) {
            // This branch needs the stats command; with any other command --html drops through to
            // the unknown option message.
            auto v = value(a);
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--html needs a file name, got an empty text";
                return std::nullopt;
            }
            cl.html = *v;
            playOnly = false;
        } else if (a == "--replay-any-version") {
            cl.replayAnyVersion = true;
        } else {
            error = "unknown option \"" + a + "\" (see rotorline --help)";
            return std::nullopt;
        }
        // Runs after the branch has read its value, so a bad value is reported before a misplaced
        // option: "prefs --seeds 0" complains about the range, "prefs --seeds 3" about the
        // command.
        if ((playOnly && cl.command != RunCommand::Play) || (balanceOnly && cl.command != RunCommand::Balance)) {
            error = a + " does not apply to this command";
            return std::nullopt;
        }
    }
    // Tested after the loop, so the order in which the two options were given makes no difference.
    // The same goes for --seconds and --frames below.
    if (!cl.record.empty() && !cl.replay.empty()) {
        error = "give --record or --replay, not both";
        return std::nullopt;
    }
    if (cl.seconds && cl.frames) {
        error = "give --seconds or --frames, not both";
        return std::nullopt;
    }
    return cl;
}

// Stops at the first path that will not do and puts the reason in error. An empty path means that
// the option was not given and is skipped.
bool CommandLine::checkPaths(std::string& error) const {
    namespace fs = std::filesystem;
    // With an error code passed in, the file system calls do not throw; a path that cannot be
    // examined simply counts as not being what was asked for.
    std::error_code ec;
    if (!contentDir.empty() && !fs::is_directory(contentDir, ec)) {
        error = "--content \"" + contentDir + "\" is not a directory";
        return false;
    }
    // A data folder that does not exist yet is accepted. One that exists as something other than a
    // directory is refused here only for prefs and stats.
    if (!dataDir.empty() && fs::exists(dataDir, ec) && !fs::is_directory(dataDir, ec) &&
        (command == RunCommand::Prefs || command == RunCommand::Stats)) {
        error = "--data-dir \"" + dataDir + "\" is not a directory";
        return false;
    }
    // Found out now, not after the whole run.
    auto writable = [&](const char* option, const std::string& path) {
        const fs::path file(path);
        fs::path dir = file.parent_path();
        // A bare file name such as "run.txt" has no parent path, so the current directory is
        // tested instead.
        if (dir.empty()) dir = ".";
        // Tested ahead of the folder so that the message names the real mistake, since a directory
        // can itself lie in a writable folder.
        if (fs::is_directory(file, ec)) {
            error = std::string(option) + " \"" + path + "\" is a directory";
            return false;
        }
        if (!fs::is_directory(dir, ec)) {
            error = std::string(option) + " \"" + path + "\": no directory \"" + dir.string() + "\"";
            return false;
        }
        // The folder must be writable in each case, and the file too when it is already there. The
        // failed access call comes last, so errno still holds its reason when the message is
        // built.
        if (::access(dir.c_str(), W_OK) != 0 || (fs::exists(file, ec) && ::access(file.c_str(), W_OK) != 0)) {
            error = std::string(option) + " \"" + path + "\" cannot be written: " + std::strerror(errno);
            return false;
        }
        return true;
    };
    if (!screenshot.empty() && !writable("--screenshot", screenshot)) return false;
    if (!html.empty() && !writable("--html", html)) return false;
    if (!record.empty() && !writable("--record", record)) return false;
    if (!results.empty() && !writable("--results", results)) return false;
    // Replay is the one file here that is read, so it must already exist as a regular file; a
    // directory is refused.
    if (!replay.empty() && (!fs::is_regular_file(replay, ec) || ::access(replay.c_str(), R_OK) != 0)) {
        error = "--replay \"" + replay + "\" is not a readable file";
        return false;
    }
    return true;
}

// Copies over the settings a session needs and fills in two of them, the data folder and the seed.
// Choices about the run itself, such as headless, frames or autoplay, are not passed on here.
GameSessionOptions sessionOptions(const CommandLine& options) {
    GameSessionOptions s;
    s.dataDir = options.dataDir.empty() ? CommandLine::defaultDataDir() : options.dataDir;
    s.contentDir = options.contentDir;
    // Without --seed the session always gets seed 1, so runs started without the option share the
    // same seed.
    s.seed = options.seed.value_or(1);
    s.ads = options.ads;
    s.screenWidth = options.screenWidth;
    s.screenHeight = options.screenHeight;
    s.verbose = options.verbose;
    s.debugControls = options.debugControls;
    s.level = options.level;
    return s;
}

}  // namespace rl
