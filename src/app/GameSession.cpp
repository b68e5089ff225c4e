#include "app/GameSession.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/math/Random.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/Scene.h"

namespace rl {

GameSession::GameSession(const CommandLine& options) : options_(options) {}

GameSession::~GameSession() { stop(); }

bool GameSession::start(std::string& error) {
    if (options_.verbose) Log::setMinimumLevel(LogLevel::Debug);
    Random::global().setSeed(options_.seed.value_or(1));
    engine_ = std::make_unique<Engine>();

    std::string dataDir = options_.dataDir.empty() ? CommandLine::defaultDataDir() : options_.dataDir;
    prefs_ = std::make_unique<PlayerPrefs>();
    if (!prefs_->open(dataDir)) {
        error = "cannot use the data dir \"" + dataDir + "\" for the preference store";
        return false;
    }
    PlayerPrefs::setInstance(prefs_.get());
    return true;
}

void GameSession::stop() {
    if (stopped_ || !engine_) return;
    stopped_ = true;
    engine_->quit();
    if (prefs_) prefs_->flush();
    engine_.reset();
    PlayerPrefs::setInstance(nullptr);
    prefs_.reset();
}

}  // namespace rl
