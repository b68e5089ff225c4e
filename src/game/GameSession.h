#pragma once
#include <memory>
#include <string>

#include "platform/core/Log.h"

namespace rl {

class Engine;
class PlayerPrefs;
class ServiceHub;
class Scene;
class EngineSystems;
class DataDirLock;
class ThrowawayDataDir;

// What a run is set up from (the command line's options, or a test's).
struct GameSessionOptions {
    std::string dataDir;     // required
    std::string contentDir;  // empty: the installed content
    unsigned long long seed = 1;
    std::string ads;  // always, never, flaky; empty: the configured fill
    int screenWidth = 1080, screenHeight = 1920;
    bool verbose = false;
    bool debugControls = false;  // shows the debug controls whatever the scene says
    // Non-empty: play this one level ("ACT/LEVEL" or a template path) on a throwaway record; dataDir is not used.
    std::string level;
};

// One run of the game: the engine, the preference store, the outside services and the main scene, set up from the
// command line and torn down cleanly (quit hooks, a last save) whichever runner drives the frames.
class GameSession {
public:
    explicit GameSession(GameSessionOptions options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // False with a one-line reason; failureExitCode() then tells the runner how to exit.
    bool start(std::string& error);
    void stop();
    int failureExitCode() const { return failureExitCode_; }  // 2: refused (data dir in use, bad content)
    Engine& engine() { return *engine_; }
    ServiceHub& services() { return *services_; }
    bool wantsToQuit() const { return false; }

private:
    static constexpr const char* kMainScene = "scenes/main";
    bool loadMainScene(std::string& error);
    // Places the record at the --level choice before the game controller reads it.
    bool placeDirectLevel(Scene& scene, std::string& error);

    GameSessionOptions options_;
    LogLevel logLevelBefore_ = LogLevel::Info;  // given back when the session stops
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<EngineSystems> systems_;
    std::unique_ptr<ThrowawayDataDir> throwaway_;  // the record of a level played directly
    std::unique_ptr<DataDirLock> lock_;
    std::unique_ptr<PlayerPrefs> prefs_;
    std::unique_ptr<ServiceHub> services_;
    bool stopped_ = false;
    int failureExitCode_ = 1;
};

}  // namespace rl
