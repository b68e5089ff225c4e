/*
 * SetUp writes the level templates and points the shared resources at them; a test then boots,
 * drives the game by frames and reads the results. Objects are checked directly through the
 * pointers, while analytics and preferences are read back from disk. Log lines go to a list in the
 * fixture. Several settings here are global to the process (content root, log sink, time, render
 * settings, volume, the preference instance), so shutdown() and TearDown put them back for the
 * next test.
 */
#pragma once
// A main scene cut down to what the game flow touches, built in code over a real engine with its standard systems,
// the outside services (analytics written to a temp data dir) and a preference store, with tiny level templates in a
// temp content folder. boot() is one app start; shutdown() ends it, so two boots over the same dir are two runs.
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
#include "ui/FingerCanvasController.h"
#include "ui/LinearProgressCanvas.h"
#include "ui/MainMenuCanvasController.h"
#include "ui/ProgressPanelScript.h"
#include "ui/TutorialCanvasScript.h"

namespace rl::test::gameflow {

// A level template: root named `name`, of a type, with or without the fog opening, with `stages` stages that fly
// short straight splines. Boat levels carry a ship object with its camera marker.
inline std::string levelJson(const std::string& name, const std::string& type, bool decreaseFog, int stages = 1) {
    // Stages are numbered from 1, and each refers to its own splines by path from the level root:
    // the second is S2 and uses @Stages/S2/Flow and @Stages/S2/Look.
    std::string stageList;
    for (int i = 0; i < stages; ++i) {
        const std::string s = "S" + std::to_string(i + 1);
        const std::string z = std::to_string(200 * i);
        stageList +=
            std::string(i ? ", " : "") + R"({"name": ")" + s +
            R"(", "components": [{"type": "StageController", "flowSpline": "@Stages/)" + s +
            R"(/Flow", "lookAtSpline": "@Stages/)" + s + R"(/Look"}], "children": [)" +
            R"({"name": "Flow", "components": [{"type": "Spline", "controlPoints": [[0, 10, )" + z +
            R"(], [0, 10, 50], [0, 10, 100]]}]}, )" +
            R"({"name": "Look", "components": [{"type": "Spline", "controlPoints": [[0, 0, 20], [0, 0, 70], )" +
            R"([0, 0, 120]]}]}]})";
    }
    // The text is joined without escaping, so name and type must hold no quotes or backslashes.
    // The component list is closed where the children begin, and the final return closes the
    // children and the root.
    std::string json = R"({"name": ")" + name + R"(", "components": [{"type": "LevelController", "levelType": ")" +
                       type + R"(", "decreaseFog": )" + (decreaseFog ? "true" : "false") +
                       R"(, "stagesObject": "@Stages")";
    // The reference to the ship and the ship object further down are written under the same
    // condition, so neither appears without the other.
    if (type == "Boat") json += R"(, "coastGuardShipController": "@Ship")";
    json += R"(}], "children": [{"name": "Stages", "children": [)" + stageList + "]}";
    if (type == "Boat")
        json +=
            R"(, {"name": "Ship", "transform": {"position": [0, 0, 30]}, )"
            R"("components": [{"type": "CoastGuardShipController", "shootCamPosition": "@Ship/shootCamPosition"}], )"
            R"("children": [{"name": "shootCamPosition", )"
            R"("transform": {"position": [0, 5, -4], "euler": [15, 180, 0]}}]})";
    return json + "]}";
}

// Everything that lives for one app run. shutdown() frees the parts in an order of its own, which
// is not the reverse of this list: the hub has to outlive the engine.
struct Shell {
    std::unique_ptr<PlayerPrefs> prefs;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<EngineSystems> systems;
    std::unique_ptr<ServiceHub> hub;
};

class GameFlowWorld : public ::testing::Test {
protected:
    // Every frame has this fixed length, so a test's timing does not depend on the speed of the
    // machine.
    static constexpr double frameSeconds = 1.0 / 60.0;
    // SetUp uses these counts to write the templates and buildScene() to fill the act lists, so
    // that every listed path has a file: 8 for act 0 and 2 for each of the three others, 14 in
    // all.
    static constexpr int levelsInAct0 = 8;
    static constexpr int levelsInOtherActs = 2;

    void SetUp() override {
        ASSERT_TRUE(dir.ok());
        dataDir = dir / "data";
        // Kept before the root is changed below, since TearDown has to restore it.
        oldContentRoot = Resources::shared().contentRoot();
        // Every act level is a distinct template, so the root's name tells which one an act instantiated.
        for (int act = 0; act < 4; ++act) {
            const int count = act == 0 ? levelsInAct0 : levelsInOtherActs;
            for (int level = 0; level < count; ++level)
                writeLevel(levelPath(act, level), levelJson(levelName(act, level), "Common", false, 2));
        }
        writeLevel("levels/tutorial", levelJson("Tutorial", "Common", false, 2));
        for (int b = 0; b < 3; ++b)
            writeLevel("levels/bonus" + std::to_string(b), levelJson("Bonus" + std::to_string(b), "Boat", false));
        writeLevel("levels/common_fog", levelJson("CommonFog", "Common", true));
        writeLevel("levels/back", levelJson("Back", "BackView", false));
        writeLevel("levels/back_fog", levelJson("BackFog", "BackView", true));
        writeLevel("levels/boat", levelJson("Boat", "Boat", false));
        // From here on template paths resolve inside the temp folder, under the content directory
        // that writeLevel() fills.
        Resources::shared().setContentRoot((dir / "content").string());
        // The sink holds a pointer to this fixture, so TearDown must remove it before the fixture
        // is destroyed.
        Log::setSink([this](LogLevel level, std::string_view line) { logged.emplace_back(level, std::string(line)); });
    }

    void TearDown() override {
        // Ends the run first, while the sink and content root are still in place, so that lines
        // logged during closing are kept as well.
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

    // Act 0, level 3 gives levels/act0_3, the form the act lists use; the file itself is
    // content/levels/act0_3.json.
    static std::string levelPath(int act, int level) {
        return "levels/act" + std::to_string(act) + "_" + std::to_string(level);
    }
    // The root name of the same template: act 0, level 3 is Act0Level3. A test compares it with
    // levelObjectName().
    static std::string levelName(int act, int level) {
        return "Act" + std::to_string(act) + "Level" + std::to_string(level);
    }
    // Adds the content directory and the extension, so callers pass the same path that the game
    // would load.
    void writeLevel(const std::string& path, const std::string& json) { dir.write("content/" + path + ".json", json); }

    // Writes keys into the store before the next boot, as an earlier run would have.
    void storeBeforeBoot(const std::vector<std::pair<std::string, int>>& keys) {
        // This store is separate from the run's own and is flushed so that the next boot() reads
        // the keys from the same data dir. If a run is still up, call shutdown() first; otherwise
        // boot() would flush the old run's store after these keys were written.
        PlayerPrefs store;
        ASSERT_TRUE(store.open(dataDir.string()));
        for (const auto& [key, value] : keys)
            store.setInt(key, value);
        ASSERT_TRUE(store.flush());
    }

    // The text counterpart of storeBeforeBoot(), with the same rule about a run that is still up.
    void storeTextBeforeBoot(const std::string& key, const std::string& value) {
        PlayerPrefs store;
        ASSERT_TRUE(store.open(dataDir.string()));
        store.setString(key, value);
        ASSERT_TRUE(store.flush());
    }

    // One app start: the scene is built and its first frame runs the start-up sequence.
    void boot(AdFill fill = AdFill::Never, std::function<void()> beforeStart = {}) {
        // Ends a run that is still up, so a test can simply boot again. The data dir is left
        // alone, which is how preferences and analytics carry over.
        shutdown();
        Time::reset();
        RenderSettings::reset();
        shell.prefs = std::make_unique<PlayerPrefs>();
        ASSERT_TRUE(shell.prefs->open(dataDir.string()));
        // The store is open and installed before the engine and any component exist, so start-up
        // code reads this test's values.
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
        // The first clock is scaled game time, the second real time. Both are read at each call,
        // so a stopped game freezes only the first.
        setup.clocks = {[] { return Time::timeAsDouble(); }, [] { return Time::unscaledTimeAsDouble(); }};
        shell.hub = std::make_unique<ServiceHub>(std::move(setup));
        ServiceHub* hub = shell.hub.get();
        // The hook keeps a plain pointer to the hub, so the hub must live until the engine is
        // gone. The unscaled delta keeps the services running while the game's time scale is 0.
        shell.engine->addHook(Engine::Phase::AfterUpdate, [hub] { hub->update(Time::unscaledDeltaTime()); });
        buildScene();
        // The last chance to change the built scene before the first frame starts its components.
        if (beforeStart) beforeStart();
        frame();
    }

    // One app start from a main scene template, as the game loads scenes/main. Answers the loaded root (null when
    // the template was refused).
    GameObject* bootFromTemplate(const std::string& path) {
        // Follows the same steps as boot(), but sets no page addresses and no web opener, and
        // takes the scene from a template.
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
        // Every message counts as a failure, even when the template was accepted, so a scene that
        // loads with complaints does not pass.
        for (const std::string& problem : loaded.messages())
            ADD_FAILURE() << problem;
        // The engine stays up after a refusal, and the next shutdown() or TearDown closes it.
        if (!loaded.ok()) return nullptr;
        // Of the fixture's scene pointers only gc is set on this path. A test that boots this way
        // must reach everything else from gc or from the returned root.
        gc = loaded.root->getComponentInChildren<GameControllerScript>(true);
        frame();
        return loaded.root;
    }

    void shutdown() {
        // Makes a second call harmless: boot() calls this before every start and TearDown at the
        // end, whether or not a run is up.
        if (!shell.engine) return;
        // Quit comes first and the preferences are flushed last, while everything is still alive,
        // so values set during closing reach the disk too.
        shell.engine->quit();
        shell.hub->shutdown();
        shell.prefs->flush();
        // The systems were built on a reference to the engine, so they go first. The hub goes
        // after the engine, whose hook points at it, and the global preference instance is cleared
        // before its store is freed.
        shell.systems.reset();
        shell.engine.reset();
        shell.hub.reset();
        PlayerPrefs::setInstance(nullptr);
        shell.prefs.reset();
        gc = nullptr;
    }

    void buildScene() {
        Scene& scene = shell.engine->scene();
        GameObject* root = scene.createObject("GameController");
        gc = root->addComponent<GameControllerScript>();
        player = root->addComponent<PlayerMC>();
        stats = root->addComponent<StatisticManager>();
        Nomenklatura* tables = root->addComponent<Nomenklatura>();
        ads = scene.createObject("Ads")->addComponent<AdvManager>();
        // The controller and its helpers need each other, so every link is set by hand in both
        // directions before the first frame.
        gc->playerMC = player;
        gc->statisticManager = stats;
        gc->nomenklatura = tables;
        gc->advManager = ads;
        player->gameController = gc;
        stats->gameController = gc;
        tables->gameController = gc;
        ads->gameController = gc;

        // Emptied first, so that the position in the list is the act number.
        gc->acts.clear();
        for (int act = 0; act < 4; ++act) {
            auto* a = scene.createObject("Act" + std::to_string(act))->addComponent<ActControllerScript>();
            const int count = act == 0 ? levelsInAct0 : levelsInOtherActs;
            for (int level = 0; level < count; ++level)
                a->levelPaths.push_back(levelPath(act, level));
            acts[act] = a;
            gc->acts.emplace_back(a->gameObject());
        }
        tutorial = scene.createObject("TutorialAct")->addComponent<ActControllerScript>();
        // The tutorial act is not part of gc->acts; it is marked by this flag and linked through a
        // field of its own.
        tutorial->isTutorialAct = true;
        tutorial->levelPaths = {"levels/tutorial"};
        gc->tutorialAct = tutorial->gameObject();
        // Three paths for the three bonus buttons made further down; change both together with the
        // files written in SetUp.
        gc->bonusLevelPaths = {"levels/bonus0", "levels/bonus1", "levels/bonus2"};

        rig = scene.createObject("MainGO");
        gc->mainGO = rig;
        // A child of the rig, so its offset of (0, 1, -2) travels with it. The start camera below
        // has no parent and moves by itself.
        mainCam = scene.createObject("MainCamera", &rig->transform())->addComponent<Camera>();
        mainCam->transform().setLocalPosition({0, 1, -2});
        gc->mainCamera = mainCam;
        startCam = scene.createObject("StartCamera")->addComponent<Camera>();
        gc->startCamera = startCam;
        for (int i = 0; i < 2; ++i) {
            copters[i] = scene.createObject("Copter" + std::to_string(i));
            gc->copters.emplace_back(copters[i]);
        }
        // The three camera markers differ in both position and angles, so a pose read back in a
        // test tells which marker it came from.
        menuRigPose = marker("BaseMainCamPosition", {10, 20, 30}, {0, 40, 0});
        gc->baseMainCamPosition = menuRigPose;
        menuCamPose = marker("BaseStartCamPosition", {14, 24, 20}, {10, -20, 0});
        gc->baseStartCamPosition = menuCamPose;
        backViewPose = marker("BackViewCameraPos", {3, 22, 25}, {5, 170, 0});
        gc->backViewCameraPos = backViewPose;
        gc->secomdCopterUnlockedPosition = marker("SecondCopterPlace", {-8, 0, 4}, {});
        gc->focalPointObject = scene.createObject("FocalPoint");

        gc->startGameCanvas = scene.createObject("StartGameCanvas");
        gc->tutorialStartGameCanvas = scene.createObject("TutorialStartGameCanvas");
        menu = scene.createObject("MainMenu")->addComponent<MainMenuCanvasController>();
        menu->gameController = gc;
        for (int b = 0; b < 3; ++b)
            menu->bonusLevelButtons.emplace_back(scene.createObject("Bonus" + std::to_string(b)));
        gc->mainMenuCanvas = menu;
        strip = scene.createObject("LinearProgressUI")->addComponent<LinearProgressCanvas>();
        gc->LinearProgressUI = strip->gameObject();
        panel = scene.createObject("LevelProgressMenu")->addComponent<ProgressPanelScript>();
        gc->levelProgressMenu = panel->gameObject();
        gc->TutorialCanvas = scene.createObject("TutorialCanvas");
        gc->TutorialCanvas->addComponent<TutorialCanvasScript>();
        // Switched off after its component has been added. The transition, menu and bonus label
        // objects below also begin inactive.
        gc->TutorialCanvas->setActive(false);
        transition = scene.createObject("TransitionCanvas")->addComponent<Canvas>();
        gc->TransitionCanvas = transition;
        black = scene.createObject("Black", &transition->transform())->addComponent<Image>();
        gc->TransitionCanvasBlackFocal = black;
        transition->gameObject()->setActive(false);
        gc->menuCanvas = scene.createObject("MenuCanvas");
        gc->menuCanvas->setActive(false);
        gc->soundOn = scene.createObject("SoundOn");
        gc->soundOff = scene.createObject("SoundOff");
        gc->vibroOn = scene.createObject("VibroOn");
        gc->vibroOff = scene.createObject("VibroOff");
        bonusNotReady = scene.createObject("BonusNotReady")->addComponent<Text>();
        bonusNotReady->gameObject()->setActive(false);
        gc->notReadyAdLabelBonusLevel = bonusNotReady;
        GameObject* fingerCanvasObject = scene.createObject("FingerCanvas");
        fingerCanvasObject->addComponent<Canvas>();
        hand = scene.createObject("Hand", &fingerCanvasObject->transform())->addComponent<RectTransform>();
        Image* handImage = hand->gameObject()->addComponent<Image>();
        finger = fingerCanvasObject->addComponent<FingerCanvasController>();
        // Both links have to be in place before the explicit awake() call below.
        finger->fingerImage = handImage;
        finger->gameControllerScript = gc;
        finger->awake();  // it learns the hand's pose when the image is set, as a loaded scene has it at awake
        gc->fingerCanvas = finger;
        GameObject* weaponButton = scene.createObject("WeaponButton", &menu->transform());
        weaponButtonRect = weaponButton->addComponent<RectTransform>();
        weaponButtonRect->anchoredPosition = {-300, 200};
        menu->changeWeaponMainButton = weaponButton;
        gc->editorCanvas = scene.createObject("EditorCanvas");
        gc->missionCompleteCanvas = scene.createObject("MissionComplete");
        gc->missionFailedCanvas = scene.createObject("MissionFailed");
        gc->AirstrikeCanvas = scene.createObject("AirstrikeCanvas");
    }

    // Sets a world pose on an object without a parent, so the numbers passed in are the ones a
    // test reads back.
    GameObject* marker(const std::string& name, const Vector3& position, const Vector3& euler) {
        GameObject* o = shell.engine->scene().createObject(name);
        o->transform().setPosition(position);
        o->transform().setEulerAngles(euler);
        return o;
    }

    // A stand-in for xdg-open that appends its argument to a file.
    std::string webRecorder() {
        // The script writes beside itself, one line per opened page, and quotes its argument so
        // that a page address stays in one piece. Booting again rewrites the script but not
        // opened.txt, so the pages of two runs in one test add up.
        const auto script =
            dir.write("open-page.sh", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/opened.txt\"\n");
        // Without the execute right the script could not be started as a program.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        return script.string();
    }

    void frame() { shell.engine->frame(frameSeconds); }
    void run(double seconds) {
        // Adding 0.5 before the cut rounds to the nearest frame, so 0.1 s is 6 frames even if the
        // division gives slightly less than 6.
        const int frames = static_cast<int>(seconds / frameSeconds + 0.5);
        for (int i = 0; i < frames; ++i)
            frame();
    }
    bool runUntil(const std::function<bool()>& done, double maxSeconds) {
        // The condition is tested before each frame, so one that already holds costs no frame. The
        // test after the loop covers the last frame, and a limit of 0 still tests once.
        for (double t = 0; t < maxSeconds; t += frameSeconds) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    // Taps start and flies until the level has started; false when it never does.
    bool launch() {
        gc->onStartButton();
        // Five seconds are about 300 frames, the limit for the whole opening flight.
        return runUntil([&] { return gc->gameState == GameState::LevelStarted; }, 5);
    }

    LevelController* level() const { return gc->currentLevelController(); }
    std::string levelObjectName() const {
        ActControllerScript* act = gc->currentActController.get();
        GameObject* o = act ? act->currentLevelObject.get() : nullptr;
        // The same marker stands for no current act and for an act without a level, so a
        // comparison never meets a null pointer.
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
        // After shutdown() there is no hub, and the file is read as the closed run left it.
        if (shell.hub) shell.hub->events().flush();
        std::vector<Json> out;
        const std::string text = TempDir::read(dataDir / ServiceHub::analyticsFileName);
        size_t begin = 0;
        while (begin < text.size()) {
            size_t end = text.find('\n', begin);
            // A last line without a line break still counts. For the text "a\nb" the second piece
            // runs to the end, and begin then lies past the size, which ends the loop.
            if (end == std::string::npos) end = text.size();
            std::optional<Json> line = Json::parse(std::string_view(text).substr(begin, end - begin));
            begin = end + 1;
            // Blank or broken lines are passed over without a failure, so a test about damaged
            // analytics has to look at the file itself.
            if (!line) continue;
            // An empty name accepts every line of the service.
            if ((*line)["service"].asString() == service && (name.empty() || (*line)["name"].asString() == name))
                out.push_back(std::move(*line));
        }
        return out;
    }
    bool loggedText(const std::string& part) const {
        // The list is not cleared between boots, so a match may come from an earlier run in the
        // same test.
        for (const auto& [level, line] : logged)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    int storedInt(const std::string& key) {
        PlayerPrefs fresh;  // reads what reached the disk
        EXPECT_TRUE(fresh.open(dataDir.string()));
        // -999 means that the key is not on disk. A value the running game has set but not yet
        // flushed looks the same.
        return fresh.getInt(key, -999);
    }

    // Declared ahead of shell, so the directory object is destroyed after everything that writes
    // into it.
    TempDir dir;
    std::filesystem::path dataDir;
    std::string oldContentRoot;
    Shell shell;
    std::vector<std::pair<LogLevel, std::string>> logged;

    // These point into the scene of the current run and are filled by buildScene(). shutdown()
    // clears only gc, so do not use the others between a shutdown and the next boot().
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
