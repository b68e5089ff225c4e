#pragma once
// A main scene cut down to the player data: the game controller wired to the player record, the balance tables and
// the catalogue, over a preference store in a fresh temporary data dir. Log lines are captured.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/GameControllerScript.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "player/Nomenklatura.h"
#include "player/PlayerMC.h"
#include "player/PropsContainer.h"
#include "support/MainSceneBuilder.h"

namespace rl::test {

// One item for a hand-made catalogue.
struct Item {
    UnlockType type;
    int index;
    int increase = 34;
};

// A scene holding the player data components (tests/support/content/scenes/player_data). Several worlds may share one
// store to model app restarts.
struct PlayerScene {
    Scene scene;
    GameControllerScript* controller = nullptr;
    PlayerMC* player = nullptr;
    Nomenklatura* tables = nullptr;
    PropsContainer* props = nullptr;

    PlayerScene() {
        GameObject* root = MainSceneBuilder::load(scene, "scenes/player_data");
        if (!root) return;
        controller = MainSceneBuilder::component<GameControllerScript>(*root, "GameController");
        player = controller->playerMC.get();
        tables = controller->nomenklatura.get();
        props = controller->propsContainer.get();  // read the shipped catalogue at awake
    }

    // Replaces the catalogue with these items at positions 0, 1, ... followed by empty slots up to `slots`.
    void setCatalogue(const std::vector<Item>& items, size_t slots = PropsContainer::catalogueSlots) {
        props->unlocks.assign(std::max(slots, items.size()), std::nullopt);
        for (size_t i = 0; i < items.size(); ++i) {
            UnlockSO u;
            u.type = items[i].type;
            u.index = items[i].index;
            u.unlockIncrease = items[i].increase;
            u.unlockName = "item " + std::to_string(i);
            props->unlocks[i] = u;
        }
    }

    void setProgress(int position, int value) {
        player->unlocksProgres.unlocksProgressArray[static_cast<size_t>(position)].progress = value;
    }
};

class PlayerWorld : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        dir = std::filesystem::temp_directory_path() /
              ("rl-player-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir);
        prefs = std::make_unique<PlayerPrefs>();
        ASSERT_TRUE(prefs->open(dir.string()));
        PlayerPrefs::setInstance(prefs.get());
        Log::setSink([this](LogLevel level, std::string_view line) { logged.emplace_back(level, std::string(line)); });
        world = std::make_unique<PlayerScene>();
    }

    void TearDown() override {
        world.reset();
        PlayerPrefs::setInstance(nullptr);
        prefs.reset();
        Log::setSink({});
        Time::reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Closes the store and opens it again from disk, as the next run of the game does.
    void restartStore() {
        PlayerPrefs::setInstance(nullptr);
        prefs = std::make_unique<PlayerPrefs>();
        ASSERT_TRUE(prefs->open(dir.string()));
        PlayerPrefs::setInstance(prefs.get());
    }

    bool loggedAt(LogLevel level, const std::string& part) const {
        for (const auto& [l, line] : logged)
            if (l == level && line.find(part) != std::string::npos) return true;
        return false;
    }

    PlayerMC& player() { return *world->player; }
    GameControllerScript& controller() { return *world->controller; }

    std::filesystem::path dir;
    std::unique_ptr<PlayerPrefs> prefs;
    std::vector<std::pair<LogLevel, std::string>> logged;
    std::unique_ptr<PlayerScene> world;
};

}  // namespace rl::test
