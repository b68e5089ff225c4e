#pragma once
#include <string>
#include <vector>

#include "platform/content/ContentProblem.h"

namespace rl {

class GameObject;

// What instantiating a template gave: the new tree's root, or null and every problem found.
struct LoadResult {
    GameObject* root = nullptr;
    std::vector<ContentProblem> problems;

    bool ok() const { return root != nullptr; }
    std::vector<std::string> messages() const {
        std::vector<std::string> lines;
        lines.reserve(problems.size());
        for (const auto& p : problems)
            lines.push_back(p.text());
        return lines;
    }
};

}  // namespace rl
