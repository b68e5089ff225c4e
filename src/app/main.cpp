#include <cstdio>
#include <string>
#include <vector>

#include "app/BalanceCommand.h"
#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/PrefsCommand.h"
#include "app/StatsCommand.h"
#include "app/ValidateCommand.h"
#include "app/WindowedRunner.h"
#include "game/GameControllerScript.h"
#include "platform/scene/Scene.h"

namespace {

// The running scene's game controller (the window's keys reach the game through it).
rl::GameControllerScript* gameController() {
    if (rl::Scene* scene = rl::Scene::current())
        for (rl::GameObject* o : scene->allObjects())
            if (auto* controller = o->getComponent<rl::GameControllerScript>()) return controller;
    return nullptr;
}

}  // namespace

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
        case rl::RunCommand::Stats:
            return rl::StatsCommand::run(*options);
        case rl::RunCommand::Validate:
            return rl::ValidateCommand::run(*options);
        case rl::RunCommand::Balance:
            return rl::BalanceCommand::run(*options);
        case rl::RunCommand::Play:
            break;
    }
    // The built-in player on one level stops with that level's outcome.
    if (!options->level.empty() && options->autoplay) options->autoplayLevels = 1;
    const bool window = !options->headless && rl::WindowedRunner::displayAvailable();
    // A picture or a window asked for cannot be had without a display: say so rather than play unseen.
    if (!window && (options->windowAsked || !options->screenshot.empty())) {
        const char* asked = options->screenshot.empty() ? "--window" : "--screenshot";
        if (options->headless)
            std::fprintf(stderr, "rotorline: %s needs a window; it does not go with --headless\n", asked);
        else
            std::fprintf(stderr,
                         "rotorline: %s needs a display, and none was found (DISPLAY and WAYLAND_DISPLAY "
                         "are unset or unusable); use --headless to play without one\n",
                         asked);
        return 2;
    }
    // Window frames follow the wall clock, so their inputs would not replay exactly: say so rather than write a
    // recording that cannot be trusted.
    if (window && !options->record.empty()) {
        std::fprintf(stderr, "rotorline: --record needs a headless run (add --headless)\n");
        return 2;
    }
    if (!window && !options->headless) {
        // Without a display and without options the game shows itself working: the built-in player plays the
        // tutorial and the first two campaign levels headless.
        if (args.empty()) {
            options->autoplay = true;
            options->autoplayLevels = 3;
            std::printf(
                "rotorline: no display found; running headless: the built-in player plays the tutorial and two "
                "levels\n");
        } else {
            std::printf("rotorline: no display found; running headless\n");
        }
        std::fflush(stdout);
    }
    if (window) {
        rl::WindowedRunner runner(*options);
        runner.onMenuKey = [] {
            if (rl::GameControllerScript* controller = gameController()) controller->onMenuKey();
        };
        runner.onUndoKey = [] {
            if (rl::GameControllerScript* controller = gameController()) controller->onUndoEditSplines();
        };
        return runner.run();
    }
    return rl::HeadlessRunner(*options).run();
}
