#include "game/GameSession.h"

#include <filesystem>

#include "game/CampaignContentCheck.h"
#include "game/DirectLevel.h"
#include "game/GameControllerScript.h"
#include "platform/content/Resources.h"
#include "platform/content/TemplateLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystems.h"
#include "platform/core/Log.h"
#include "platform/math/Random.h"
#include "platform/prefs/DataDirLock.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/ThrowawayDataDir.h"
#include "platform/scene/Scene.h"
#include "platform/services/AdFill.h"
#include "platform/services/GameConfig.h"
#include "platform/services/ServiceHub.h"
#include "platform/time/Time.h"

namespace rl {

GameSession::GameSession(GameSessionOptions options) : options_(std::move(options)) {}

GameSession::~GameSession() {
    stop();
}

bool GameSession::start(std::string& error) {
    // The console keeps to results, warnings and errors; --verbose shows the game's info and debug lines too.
    logLevelBefore_ = Log::minimumLevel();
    Log::setMinimumLevel(options_.verbose ? LogLevel::Debug : LogLevel::Warning);
    Random::global().setSeed(options_.seed);
    engine_ = std::make_unique<Engine>();
    systems_ = std::make_unique<EngineSystems>(*engine_, options_.screenWidth, options_.screenHeight);

    if (!options_.level.empty()) {
        throwaway_ = std::make_unique<ThrowawayDataDir>();
        if (!throwaway_->create(error)) return false;
    }
    const std::string& dataDir = throwaway_ ? throwaway_->path() : options_.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);  // a failure is told by the store below
    lock_ = std::make_unique<DataDirLock>();
    if (lock_->acquire(dataDir) == DataDirLock::Result::HeldByOther) {
        error = "another game is running on the data dir \"" + dataDir + "\"; one game per data dir";
        failureExitCode_ = 2;
        return false;
    }
    // A store that cannot be written has said so; the game plays on from memory and saves when it can.
    prefs_ = std::make_unique<PlayerPrefs>();
    prefs_->open(dataDir);
    PlayerPrefs::setInstance(prefs_.get());

    if (!options_.contentDir.empty()) Resources::shared().setContentRoot(options_.contentDir);
    ServiceHub::Setup setup;
    setup.config = GameConfig::loadFor(Resources::shared().contentRoot());
    setup.dataDir = dataDir;
    setup.adFill = parseAdFill(options_.ads).value_or(setup.config.adFill);
    setup.adSeed = options_.seed;
    setup.clocks.gameTime = [] { return Time::timeAsDouble(); };
    setup.clocks.realTime = [] { return Time::unscaledTimeAsDouble(); };
    services_ = std::make_unique<ServiceHub>(std::move(setup));
    engine_->addHook(Engine::Phase::AfterUpdate, [this] { services_->update(Time::unscaledDeltaTime()); });
    return loadMainScene(error);
}

bool GameSession::loadMainScene(std::string& error) {
    // Content that would stall or crash the run is refused before it starts, with the lines validate prints.
    TemplateLoader loader;
    const std::vector<std::string> problems = CampaignContentCheck(loader).run();
    if (!problems.empty()) {
        for (const std::string& line : problems)
            Log::error(line);
        error = "the content in \"" + Resources::shared().contentRoot() + "\" cannot be played (" +
                std::to_string(problems.size()) + " problems above; rotorline validate lists them)";
        failureExitCode_ = 2;
        return false;
    }
    LoadResult result = loader.instantiate(engine_->scene(), kMainScene);
    if (!result.ok()) {
        error = std::string(kMainScene) + " did not load (" + std::to_string(result.problems.size()) +
                " problems; rotorline validate lists them)";
        return false;
    }
    if (options_.debugControls)
        if (auto* controller = result.root->getComponentInChildren<GameControllerScript>(true))
            controller->showEditorCanvas = true;
    return options_.level.empty() || placeDirectLevel(engine_->scene(), error);
}

bool GameSession::placeDirectLevel(Scene& scene, std::string& error) {
    GameControllerScript* controller = nullptr;
    for (GameObject* o : scene.allObjects())
        if ((controller = o->getComponent<GameControllerScript>())) break;
    if (!controller) {
        error = std::string(kMainScene) + " has no game controller to play --level " + options_.level + " with";
        return false;
    }
    if (!DirectLevel::place(*controller, *prefs_, options_.level, error)) {
        failureExitCode_ = 2;
        return false;
    }
    return true;
}

void GameSession::stop() {
    if (stopped_ || !engine_) return;
    stopped_ = true;
    engine_->quit();
    if (services_) services_->shutdown();
    if (prefs_) prefs_->flush();
    systems_.reset();
    engine_.reset();
    services_.reset();
    PlayerPrefs::setInstance(nullptr);
    prefs_.reset();
    lock_.reset();  // after the last save
    throwaway_.reset();
    Log::setMinimumLevel(logLevelBefore_);
}

}  // namespace rl
