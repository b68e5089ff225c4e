#include "app/ReviewPromptAnswerer.h"

#include "platform/services/InGameReviewDialog.h"

namespace rl {

bool ReviewPromptAnswerer::step(InGameReviewDialog& dialog) {
    if (!dialog.visible()) {
        waited_ = 0;
        return false;
    }
    // The dialog's own controls: a star, then its submit button.
    if (dialog.stars() != stars) dialog.setStars(stars);
    if (++waited_ >= thinkFrames && dialog.submit()) {
        waited_ = 0;
        ++answered_;
    }
    return true;
}

}  // namespace rl
