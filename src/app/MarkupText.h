#pragma once
#include <string>

namespace rl {

// Text put into the HTML and SVG pages the reports write: the five characters markup gives a meaning to, as
// entities, so a level or purchase name cannot break or inject into the page.
std::string markupText(const std::string& text);

}  // namespace rl
