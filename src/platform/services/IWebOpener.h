#pragma once
#include <string_view>

namespace rl {

// Opens a web page in the desktop's browser. Only http(s) addresses are accepted (see WebAddress); open()
// answers whether the page was handed on. It never blocks the game.
class IWebOpener {
public:
    virtual ~IWebOpener() = default;

    virtual bool open(std::string_view url) = 0;
    virtual void update(double unscaledDeltaSeconds) = 0;
};

}  // namespace rl
