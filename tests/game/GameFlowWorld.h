#pragma once
// A main scene cut down to what the game flow touches (tests/support/content/scenes/flow_main, loaded as the game
// loads scenes), over a real engine with its standard systems, the outside services (analytics written to a temp
// data dir) and a preference store, with tiny level templates beside it. boot() is one app start; shutdown() ends it,
// so two boots over the same dir are two runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/ActControllerScript.h"
#include "game/GameControllerScript.h"
#include "level/LevelController.h"
#include "platform/camera/Camera.h"
#include "platform/content/Resources.h"
#include "platform/content/TemplateLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystems.h"
#include "platform/core/Log.h"
#include "platform/graphics/AudioListener.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/json/Json.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/ServiceHub.h"
#include "platform/services/TempDir.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/Nomenklatura.h"
#include "player/PlayerMC.h"
#include "services/AdvManager.h"
#include "services/StatisticManager.h"
#include "support/MainSceneBuilder.h"
#include "ui/FingerCanvasController.h"
#include "ui/LinearProgressCanvas.h"
#include "ui/MainMenuCanvasController.h"
#include "ui/ProgressPanelScript.h"
#include "ui/TutorialCanvasScript.h"

namespace rl::test::gameflow {

struct Shell {
    std::unique_ptr<PlayerPrefs> prefs;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<EngineSystems> systems;
    std::unique_ptr<ServiceHub> hub;
};

class GameFlowWorld : public ::testing::Test {
protected:
    static constexpr double frameSeconds = 1.0 / 60.0;
    static constexpr int levelsInAct0 = 8;
    static constexpr int levelsInOtherActs = 2;

    void SetUp() override {
        ASSERT_TRUE(dir.ok());
        dataDir = dir / "data";
        oldContentRoot = Resources::shared().contentRoot();
        // Every act level is a distinct file, so the root's name tells which one an act instantiated. The test
        // content is copied so a test may add files of its own beside it.
        MainSceneBuilder::copyContentTo(dir / "content");
        Resources::shared().setContentRoot((dir / "content").string());
        Log::setSink([this](LogLevel level, std::string_view line) { logged.emplace_back(level, std::string(line)); });
    }

    void TearDown() override {
        shutdown();
        // GAMEFLOW_LOG=1 prints what a test logged (the sink keeps it off the console otherwise).
        if (std::getenv("GAMEFLOW_LOG"))
            for (const auto& [level, line] : logged)
                if (level != LogLevel::Debug) std::fprintf(stderr, "log: %s\n", line.c_str());
        Resources::shared().setContentRoot(oldContentRoot);
        Log::setSink({});
        Time::reset();
        RenderSettings::reset();
        AudioListener::setVolume(1);
    }

    static std::string levelPath(int act, int level) {
        return "levels/act" + std::to_string(act) + "_" + std::to_string(level);
    }
    static std::string levelName(int act, int level) {
        return "Act" + std::to_string(act) + "Level" + std::to_string(level);
    }
    // A content file of the test's own, beside the copied test content.
    void writeLevel(const std::string& path, const std::string& json) { dir.write("content/" + path + ".json", json); }

    // Writes keys into the store before the next boot, as an earlier run would have.
    void storeBeforeBoot(const std::vector<std::pair<std::string, int>>& keys) {
        PlayerPrefs store;
        ASSERT_TRUE(store.open(dataDir.string()));
        for (const auto& [key, value] : keys)
            store.setInt(key, value);
        ASSERT_TRUE(store.flush());
    }

    void storeTextBeforeBoot(const std::string& key, const std::string& value) {
        PlayerPrefs store;
        ASSERT_TRUE(store.open(dataDir.string()));
        store.setString(key, value);
        ASSERT_TRUE(store.flush());
    }

    // One app start: the scene is built and its first frame runs the start-up sequence.
    void boot(AdFill fill = AdFill::Never, std::function<void()> beforeStart = {}) {
        shutdown();
        Time::reset();
        RenderSettings::reset();
        shell.prefs = std::make_unique<PlayerPrefs>();
        ASSERT_TRUE(shell.prefs->open(dataDir.string()));
        PlayerPrefs::setInstance(shell.prefs.get());
        shell.engine = std::make_unique<Engine>();
        shell.systems = std::make_unique<EngineSystems>(*shell.engine);
        ServiceHub::Setup setup;
        setup.dataDir = dataDir;
        setup.adFill = fill;
        setup.config.termsUrl = "https://rotorline.test/terms";
        setup.config.privacyUrl = "https://rotorline.test/privacy";
        setup.config.supportUrl = "https://rotorline.test/support";
        setup.webOpenerProgram = webRecorder();
        setup.clocks = {[] { return Time::timeAsDouble(); }, [] { return Time::unscaledTimeAsDouble(); }};
        shell.hub = std::make_unique<ServiceHub>(std::move(setup));
        ServiceHub* hub = shell.hub.get();
        shell.engine->addHook(Engine::Phase::AfterUpdate, [hub] { hub->update(Time::unscaledDeltaTime()); });
        buildScene();
        if (beforeStart) beforeStart();
        frame();
    }

    // One app start from a main scene template, as the game loads scenes/main. Answers the loaded root (null when
    // the template was refused).
    GameObject* bootFromTemplate(const std::string& path) {
        shutdown();
        Time::reset();
        shell.prefs = std::make_unique<PlayerPrefs>();
        EXPECT_TRUE(shell.prefs->open(dataDir.string()));
        PlayerPrefs::setInstance(shell.prefs.get());
        shell.engine = std::make_unique<Engine>();
        shell.systems = std::make_unique<EngineSystems>(*shell.engine);
        ServiceHub::Setup setup;
        setup.dataDir = dataDir;
        setup.adFill = AdFill::Never;
        setup.clocks = {[] { return Time::timeAsDouble(); }, [] { return Time::unscaledTimeAsDouble(); }};
        shell.hub = std::make_unique<ServiceHub>(std::move(setup));
        ServiceHub* hub = shell.hub.get();
        shell.engine->addHook(Engine::Phase::AfterUpdate, [hub] { hub->update(Time::unscaledDeltaTime()); });
        TemplateLoader loader;
        LoadResult loaded = loader.instantiate(shell.engine->scene(), path);
        for (const std::string& problem : loaded.messages())
            ADD_FAILURE() << problem;
        if (!loaded.ok()) return nullptr;
        gc = loaded.root->getComponentInChildren<GameControllerScript>(true);
        frame();
        return loaded.root;
    }

    void shutdown() {
        if (!shell.engine) return;
        shell.engine->quit();
        shell.hub->shutdown();
        shell.prefs->flush();
        shell.systems.reset();
        shell.engine.reset();
        shell.hub.reset();
        PlayerPrefs::setInstance(nullptr);
        shell.prefs.reset();
        gc = nullptr;
    }

    // The cut-down main scene (scenes/flow_main of the test content), and the parts the tests reach.
    void buildScene();

    // A stand-in for xdg-open that appends its argument to a file.
    std::string webRecorder() {
        const auto script =
            dir.write("open-page.sh", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/opened.txt\"\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        return script.string();
    }

    void frame() { shell.engine->frame(frameSeconds); }
    void run(double seconds) {
        const int frames = static_cast<int>(seconds / frameSeconds + 0.5);
        for (int i = 0; i < frames; ++i)
            frame();
    }
    bool runUntil(const std::function<bool()>& done, double maxSeconds) {
        for (double t = 0; t < maxSeconds; t += frameSeconds) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    // Taps start and flies until the level has started; false when it never does.
    bool launch() {
        gc->onStartButton();
        return runUntil([&] { return gc->gameState == GameState::LevelStarted; }, 5);
    }

    LevelController* level() const { return gc->currentLevelController(); }
    std::string levelObjectName() const {
        ActControllerScript* act = gc->currentActController.get();
        GameObject* o = act ? act->currentLevelObject.get() : nullptr;
        return o ? o->name() : "<none>";
    }
    // Levels alive in the scene (after deferred destroys ran).
    int levelObjects() const {
        int n = 0;
        for (GameObject* o : shell.engine->scene().allObjects())
            if (o->getComponent<LevelController>() && !o->isBeingDestroyed()) ++n;
        return n;
    }

    // Analytics lines of one service (and name), read from the file after the buffers were flushed.
    std::vector<Json> linesOf(std::string_view service, std::string_view name = {}) {
        if (shell.hub) shell.hub->events().flush();
        std::vector<Json> out;
        const std::string text = TempDir::read(dataDir / ServiceHub::analyticsFileName);
        size_t begin = 0;
        while (begin < text.size()) {
            size_t end = text.find('\n', begin);
            if (end == std::string::npos) end = text.size();
            std::optional<Json> line = Json::parse(std::string_view(text).substr(begin, end - begin));
            begin = end + 1;
            if (!line) continue;
            if ((*line)["service"].asString() == service && (name.empty() || (*line)["name"].asString() == name))
                out.push_back(std::move(*line));
        }
        return out;
    }
    bool loggedText(const std::string& part) const {
        for (const auto& [level, line] : logged)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    int storedInt(const std::string& key) {
        PlayerPrefs fresh;  // reads what reached the disk
        EXPECT_TRUE(fresh.open(dataDir.string()));
        return fresh.getInt(key, -999);
    }

    TempDir dir;
    std::filesystem::path dataDir;
    std::string oldContentRoot;
    Shell shell;
    std::vector<std::pair<LogLevel, std::string>> logged;

    GameControllerScript* gc = nullptr;
    PlayerMC* player = nullptr;
    StatisticManager* stats = nullptr;
    AdvManager* ads = nullptr;
    ActControllerScript* acts[4] = {};
    ActControllerScript* tutorial = nullptr;
    GameObject* rig = nullptr;
    Camera* mainCam = nullptr;
    Camera* startCam = nullptr;
    GameObject* copters[2] = {};
    GameObject* menuRigPose = nullptr;
    GameObject* menuCamPose = nullptr;
    GameObject* backViewPose = nullptr;
    MainMenuCanvasController* menu = nullptr;
    LinearProgressCanvas* strip = nullptr;
    ProgressPanelScript* panel = nullptr;
    Canvas* transition = nullptr;
    Image* black = nullptr;
    Text* bonusNotReady = nullptr;
    FingerCanvasController* finger = nullptr;
    RectTransform* hand = nullptr;
    RectTransform* weaponButtonRect = nullptr;
};

}  // namespace rl::test::gameflow
