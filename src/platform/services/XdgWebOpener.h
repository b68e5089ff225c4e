#pragma once
#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/services/IWebOpener.h"

namespace rl {

// Opens pages with the desktop's `xdg-open`, started directly (no shell): the address is one argument and
// nothing in it is interpreted. The opener is not waited for; update() collects the ones that have finished
// and logs a failed exit. The program is a parameter so tests can put a recorder in its place.
class XdgWebOpener : public IWebOpener {
public:
    explicit XdgWebOpener(std::string program = "xdg-open");
    ~XdgWebOpener() override;
    XdgWebOpener(const XdgWebOpener&) = delete;
    XdgWebOpener& operator=(const XdgWebOpener&) = delete;

    bool open(std::string_view url) override;
    void update(double unscaledDeltaSeconds) override;

    // Openers started and not yet collected.
    size_t runningChildren() const { return children_.size(); }

private:
    void reapFinished();

    std::string program_;
    std::vector<pid_t> children_;
};

}  // namespace rl
