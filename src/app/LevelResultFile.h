#pragma once
// --results: the built-in player's finished levels as one tab-separated line each, so the balance report can read
// what a run it started played without parsing the console.
#include <string>
#include <vector>

#include "app/AutoPlayer.h"

namespace rl {

class LevelResultFile {
public:
    static std::string lineFor(const AutoPlayer::LevelResult& r);
    // False when the line is not one lineFor wrote.
    static bool parse(const std::string& line, AutoPlayer::LevelResult& out);
    // Writes every result (replacing the file); false with a one-line reason.
    static bool write(const std::string& path, const std::vector<AutoPlayer::LevelResult>& results, std::string& error);
    // Every result in the file; false with a reason when it cannot be read or a line is damaged.
    static bool read(const std::string& path, std::vector<AutoPlayer::LevelResult>& out, std::string& error);
};

}  // namespace rl
