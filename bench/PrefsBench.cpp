#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/prefs/PlayerPrefs.h"

namespace {

// A full save: every one of 40 keys (half integers, half texts) changed, then one flush. The store lives under
// TMPDIR (default /tmp); point TMPDIR at the disk to measure.
void prefsFullSave(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("rl-prefs-bench-" + std::to_string(getpid()));
    fs::remove_all(dir);
    rl::PlayerPrefs prefs;
    if (!prefs.open(dir.string())) {
        state.SkipWithError("cannot open the store");
        return;
    }
    std::vector<std::string> keys, texts[2];
    for (int i = 0; i < 40; ++i) {
        keys.push_back("progress.key" + std::to_string(i));
        texts[0].push_back("12/23/26 09:30:" + std::to_string(10 + i));
        texts[1].push_back("12/24/26 10:45:" + std::to_string(10 + i));
    }
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < 40; ++i) {
            if (i % 2)
                prefs.setInt(keys[i], round * 100 + i);
            else
                prefs.setString(keys[i], texts[round % 2][i]);
        }
        if (!prefs.flush()) state.SkipWithError("flush failed");
    }
    prefs.close();
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK(prefsFullSave)->Unit(benchmark::kMicrosecond);
