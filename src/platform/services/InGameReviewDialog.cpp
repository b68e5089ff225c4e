#include "platform/services/InGameReviewDialog.h"

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"

namespace rl {

void InGameReviewDialog::requestReviewFlow(RequestCallback done) {
    if (pendingRequest_) {
        if (done) done(ReviewErrorCode::RequestInProgress, std::nullopt);
        return;
    }
    // An empty callback still makes a request; it just cannot be told the result.
    pendingRequest_ = done ? std::move(done) : [](ReviewErrorCode, std::optional<ReviewInfo>) {};
}

void InGameReviewDialog::launchReviewFlow(const ReviewInfo& info, LaunchCallback done) {
    if (visible_) {
        if (done) done(ReviewErrorCode::LaunchInProgress);
        return;
    }
    const auto used = std::find(unusedTokens_.begin(), unusedTokens_.end(), info.token);
    if (info.token == 0 || used == unusedTokens_.end()) {
        if (done) done(ReviewErrorCode::InvalidRequest);
        return;
    }
    unusedTokens_.erase(used);
    visible_ = true;
    stars_ = 0;
    launchDone_ = std::move(done);
    Log::debug("review: dialog shown");
}

void InGameReviewDialog::update(double) {
    if (!pendingRequest_) return;
    RequestCallback done = std::move(pendingRequest_);
    pendingRequest_ = nullptr;
    const ReviewInfo info{nextToken_++};
    unusedTokens_.push_back(info.token);
    done(ReviewErrorCode::NoError, info);
}

void InGameReviewDialog::setStars(int stars) {
    stars_ = std::clamp(stars, 0, maxStars);
}

bool InGameReviewDialog::submit() {
    if (!visible_ || stars_ < 1) return false;
    Log::debug("review: " + std::to_string(stars_) + " stars submitted");
    close();
    return true;
}

void InGameReviewDialog::dismiss() {
    if (!visible_) return;
    Log::debug("review: dialog dismissed");
    close();
}

void InGameReviewDialog::close() {
    visible_ = false;
    LaunchCallback done = std::move(launchDone_);
    launchDone_ = nullptr;
    if (done) done(ReviewErrorCode::NoError);
}

}  // namespace rl
