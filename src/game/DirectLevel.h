#pragma once
// --level: where a level played directly sits in the campaign, written into the (throwaway) record before the game
// controller reads it. "ACT/LEVEL" picks an act's level by index; a template path picks the act level, the
// tutorial level or, for any other level file (a bonus level, one being written), plays it in the first act's
// place.
#include <string>

namespace rl {

class GameControllerScript;
class PlayerPrefs;

class DirectLevel {
public:
    // False with a one-line reason when the choice names no level that can be played.
    static bool place(GameControllerScript& controller, PlayerPrefs& record, const std::string& choice,
                      std::string& error);

private:
    static bool placeByIndex(GameControllerScript& controller, PlayerPrefs& record, const std::string& choice,
                             std::string& error);
    static bool placeByPath(GameControllerScript& controller, PlayerPrefs& record, std::string path,
                            std::string& error);
    static void write(PlayerPrefs& record, int act, int level, bool tutorialDone);
};

}  // namespace rl
