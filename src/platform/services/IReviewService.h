#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/content/EnumNames.h"

namespace rl {

RL_ENUM(ReviewErrorCode, NoError, RequestInProgress, LaunchInProgress, InvalidRequest)

// What a completed review request hands back; launch the flow with it once.
struct ReviewInfo {
    uint64_t token = 0;
};

// The store's in-app review flow: request the flow, then launch it with the information the request gave.
// The game never learns the player's answer; a launch completes with NoError whether the player rated or not.
// Callbacks run on the main thread, from inside update() or from the call that caused them.
class IReviewService {
public:
    // info is present exactly when error is NoError.
    using RequestCallback = std::function<void(ReviewErrorCode error, std::optional<ReviewInfo> info)>;
    using LaunchCallback = std::function<void(ReviewErrorCode error)>;

    virtual ~IReviewService() = default;

    virtual void requestReviewFlow(RequestCallback done) = 0;
    virtual void launchReviewFlow(const ReviewInfo& info, LaunchCallback done) = 0;
    virtual void update(double unscaledDeltaSeconds) = 0;
};

}  // namespace rl
