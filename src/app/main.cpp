#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/PrefsCommand.h"
#include "app/ValidateCommand.h"
#include "app/WindowedRunner.h"
#include "game/GameControllerScript.h"
#include "platform/scene/Scene.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = rl::CommandLine::parse(args, error);
    if (!options || !options->checkPaths(error)) {
        std::fprintf(stderr, "rotorline: %s\n", error.c_str());
        return 2;
    }
    switch (options->command) {
        case rl::RunCommand::Help:
            std::fputs(rl::CommandLine::usage().c_str(), stdout);
            return 0;
        case rl::RunCommand::Version:
            std::printf("rotorline %s\n", ROTORLINE_VERSION);
            return 0;
        case rl::RunCommand::Prefs:
            return rl::PrefsCommand::run(*options);
        case rl::RunCommand::Validate:
            return rl::ValidateCommand::run(*options);
        case rl::RunCommand::Play:
            break;
    }
    const bool window = !options->headless && rl::WindowedRunner::displayAvailable();
    // Without a display and without options the game shows itself working: the built-in player plays headless.
    // It stops after the tutorial and the first two campaign levels.
    if (!window && args.empty()) {
        options->autoplay = true;
        options->autoplayLevels = 3;
    }
    if (window) {
        rl::WindowedRunner runner(*options);
        runner.onMenuKey = [] {
            if (rl::Scene* scene = rl::Scene::current())
                for (rl::GameObject* o : scene->allObjects())
                    if (auto* controller = o->getComponent<rl::GameControllerScript>()) {
                        controller->onMenu();
                        return;
                    }
        };
        return runner.run();
    }
    return rl::HeadlessRunner(*options).run();
}
