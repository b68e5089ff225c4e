#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "game/GameControllerScript.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/Scene.h"
#include "player/PlayerMC.h"

namespace {

// The player record's full save (every key written, one flush) as the game does it after each change: 1,000 saves
// in a row, each after a money change, timed one by one. The store lives under TMPDIR (default /tmp); point TMPDIR
// at the disk to measure the real medium.
void playerRecordSavePrefs(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("rl-saveprefs-bench-" + std::to_string(getpid()));
    fs::remove_all(dir);
    {
        rl::PlayerPrefs prefs;
        if (!prefs.open(dir.string())) {
            state.SkipWithError("cannot open the store");
            return;
        }
        rl::PlayerPrefs::setInstance(&prefs);
        rl::Scene scene;
        auto* controller = scene.createObject("GameController")->addComponent<rl::GameControllerScript>();
        auto* player = scene.createObject("PlayerMC")->addComponent<rl::PlayerMC>();
        player->gameController = controller;
        controller->playerMC = player;
        player->loadPrefs();

        constexpr int saves = 1000;
        std::vector<double> micros;
        micros.reserve(saves);
        for (auto _ : state) {
            micros.clear();
            for (int i = 0; i < saves; ++i) {
                player->money += 1;
                const auto start = std::chrono::steady_clock::now();
                player->savePrefs();
                const auto end = std::chrono::steady_clock::now();
                micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
            }
        }
        std::sort(micros.begin(), micros.end());
        auto at = [&](double q) { return micros[static_cast<size_t>(q * static_cast<double>(micros.size() - 1))]; };
        state.counters["median_us"] = at(0.5);
        state.counters["p99_us"] = at(0.99);
        state.counters["max_us"] = micros.back();
        rl::PlayerPrefs::setInstance(nullptr);
    }
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK(playerRecordSavePrefs)->Iterations(1)->Unit(benchmark::kMillisecond);
