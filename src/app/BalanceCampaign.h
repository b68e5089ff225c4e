#pragma once
// The levels the balance report plays, read from the content: the tutorial act's, every act's in order, then the
// bonus levels; with each level's name, type and what in it attacks the copter or must be protected.
#include <string>
#include <vector>

#include "app/BalanceLevel.h"

namespace rl {

class GameObject;
class TemplateLoader;

class BalanceCampaign {
public:
    // False with a one-line reason when the main scene or a level cannot be read (`rotorline validate` says more).
    static bool read(TemplateLoader& loader, std::vector<BalanceLevel>& levels, std::string& error);
    // The threats of a built level tree, in a fixed order.
    static std::vector<std::string> threatsOf(GameObject& levelRoot);
};

}  // namespace rl
