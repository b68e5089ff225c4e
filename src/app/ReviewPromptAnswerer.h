#pragma once
// The built-in player's answer to the rating prompt: the dialog is modal on screen, so a person gives it a rating
// before anything else. It picks the stars, waits a moment as a person would, then submits.

namespace rl {

class InGameReviewDialog;

class ReviewPromptAnswerer {
public:
    static constexpr int stars = 5;
    static constexpr int thinkFrames = 30;  // between choosing the stars and submitting

    // Once per frame before the others act: true while the prompt is up (nothing else may be touched then).
    bool step(InGameReviewDialog& dialog);
    int answered() const { return answered_; }

private:
    int waited_ = 0;
    int answered_ = 0;
};

}  // namespace rl
