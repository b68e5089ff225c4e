#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace rl {

// The in-game video a simulated rewarded ad plays: state the UI draws and the player (or the autoplay) acts on.
// It runs on real time, so it keeps counting while the game is paused at time scale 0. When the time is up
// it ends as watched by itself.
class AdOverlay {
public:
    enum class Ending { Watched, ClosedEarly };
    using TapHandler = std::function<void()>;
    using EndHandler = std::function<void(Ending)>;

    static constexpr double defaultSeconds = 3.0;

    bool visible() const { return visible_; }
    const std::string& placement() const { return placement_; }
    double duration() const { return duration_; }
    double secondsLeft() const { return secondsLeft_; }
    // 0 when the video starts, 1 when it ends.
    double progress() const { return duration_ > 0 ? 1.0 - secondsLeft_ / duration_ : 1.0; }

    // Player side; each does nothing while the overlay is hidden.
    void watchToEnd();  // skips the rest of the video and ends it as watched (reward, then hidden)
    void tap();         // a click on the video; it keeps playing
    void closeEarly();  // the close button: hidden, no reward

    // Network side.
    void setHandlers(TapHandler onTap, EndHandler onEnd);
    void open(std::string_view placement, double seconds = defaultSeconds);
    void advance(double unscaledDeltaSeconds);

private:
    void end(Ending ending);

    bool visible_ = false;
    std::string placement_;
    double duration_ = 0;
    double secondsLeft_ = 0;
    TapHandler onTap_;
    EndHandler onEnd_;
};

}  // namespace rl
