#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/IReviewService.h"

namespace rl {

// The review flow as a small in-game dialog the UI draws: a title, a message, one to five stars, and submit
// and dismiss buttons. A request completes on the next update(); a launch opens the dialog and completes when
// the player submits (at least one star chosen) or dismisses it. Each ReviewInfo launches once.
class InGameReviewDialog : public IReviewService {
public:
    static constexpr int maxStars = 5;

    void requestReviewFlow(RequestCallback done) override;
    void launchReviewFlow(const ReviewInfo& info, LaunchCallback done) override;
    void update(double unscaledDeltaSeconds) override;

    // The dialog, for the UI.
    bool visible() const { return visible_; }
    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    int stars() const { return stars_; }
    void setStars(int stars);  // clamped to 0..maxStars
    // Closes the dialog and completes the launch; refused (false) while no star is chosen.
    bool submit();
    void dismiss();

private:
    void close();

    RequestCallback pendingRequest_;
    LaunchCallback launchDone_;
    std::vector<uint64_t> unusedTokens_;
    uint64_t nextToken_ = 1;
    bool visible_ = false;
    std::string title_ = "Enjoying Rotorline?";
    std::string message_ = "Tap a star to rate the game.";
    int stars_ = 0;
};

}  // namespace rl
