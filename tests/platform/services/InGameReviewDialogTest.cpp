#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/services/InGameReviewDialog.h"

using namespace rl;

namespace {

// Runs a request through to its answer.
std::optional<ReviewInfo> requestInfo(InGameReviewDialog& review) {
    std::optional<ReviewInfo> got;
    review.requestReviewFlow([&](ReviewErrorCode error, std::optional<ReviewInfo> info) {
        EXPECT_EQ(error, ReviewErrorCode::NoError);
        got = info;
    });
    review.update(1.0 / 60);
    return got;
}

}  // namespace

TEST(InGameReviewDialog, RequestAnswersOnTheNextUpdateAndLaunchCompletesWhenTheDialogIsSubmitted) {
    InGameReviewDialog review;
    int answers = 0;
    std::optional<ReviewInfo> info;
    review.requestReviewFlow([&](ReviewErrorCode error, std::optional<ReviewInfo> i) {
        ++answers;
        EXPECT_EQ(error, ReviewErrorCode::NoError);
        info = i;
    });
    EXPECT_EQ(answers, 0);
    review.update(1.0 / 60);
    ASSERT_EQ(answers, 1);
    ASSERT_TRUE(info.has_value());
    review.update(1.0 / 60);
    EXPECT_EQ(answers, 1);

    std::vector<ReviewErrorCode> launched;
    review.launchReviewFlow(*info, [&](ReviewErrorCode error) { launched.push_back(error); });
    ASSERT_TRUE(review.visible());
    EXPECT_FALSE(review.title().empty());
    EXPECT_EQ(review.stars(), 0);
    EXPECT_FALSE(review.submit()) << "no star chosen yet";
    EXPECT_TRUE(review.visible());
    EXPECT_TRUE(launched.empty());

    review.setStars(9);
    EXPECT_EQ(review.stars(), InGameReviewDialog::maxStars);
    review.setStars(4);
    EXPECT_TRUE(review.submit());
    EXPECT_FALSE(review.visible());
    EXPECT_EQ(launched, std::vector<ReviewErrorCode>{ReviewErrorCode::NoError});
    EXPECT_FALSE(review.submit());
    review.dismiss();
    EXPECT_EQ(launched.size(), 1u);
}

TEST(InGameReviewDialog, DismissingAlsoCompletesTheLaunchWithoutAnError) {
    InGameReviewDialog review;
    const std::optional<ReviewInfo> info = requestInfo(review);
    ASSERT_TRUE(info);
    std::vector<ReviewErrorCode> launched;
    review.launchReviewFlow(*info, [&](ReviewErrorCode error) { launched.push_back(error); });
    review.setStars(2);
    review.dismiss();
    EXPECT_FALSE(review.visible());
    EXPECT_EQ(launched, std::vector<ReviewErrorCode>{ReviewErrorCode::NoError});
}

TEST(InGameReviewDialog, MisusesAnswerWithTheirErrorCodesAndLeaveTheDialogAlone) {
    InGameReviewDialog review;
    const std::optional<ReviewInfo> first = requestInfo(review);
    const std::optional<ReviewInfo> second = requestInfo(review);
    ASSERT_TRUE(first && second);

    std::vector<ReviewErrorCode> errors;
    auto record = [&](ReviewErrorCode e) { errors.push_back(e); };
    review.launchReviewFlow(ReviewInfo{}, record);                     // never issued
    review.launchReviewFlow(ReviewInfo{second->token + 100}, record);  // forged
    review.launchReviewFlow(*first, record);                           // opens the dialog
    review.launchReviewFlow(*second, record);                          // while it is open
    EXPECT_EQ(errors, (std::vector<ReviewErrorCode>{ReviewErrorCode::InvalidRequest, ReviewErrorCode::InvalidRequest,
                                                    ReviewErrorCode::LaunchInProgress}));
    review.dismiss();
    errors.clear();
    review.launchReviewFlow(*first, record);  // used already
    EXPECT_EQ(errors, std::vector<ReviewErrorCode>{ReviewErrorCode::InvalidRequest});
    EXPECT_FALSE(review.visible());
    review.launchReviewFlow(*second, record);  // still good: it was refused only because the dialog was open
    EXPECT_TRUE(review.visible());

    std::vector<ReviewErrorCode> requests;
    review.requestReviewFlow([&](ReviewErrorCode e, std::optional<ReviewInfo> i) {
        requests.push_back(e);
        EXPECT_TRUE(i.has_value());
    });
    review.requestReviewFlow([&](ReviewErrorCode e, std::optional<ReviewInfo> i) {
        requests.push_back(e);
        EXPECT_FALSE(i.has_value());
    });
    EXPECT_EQ(requests, std::vector<ReviewErrorCode>{ReviewErrorCode::RequestInProgress});
    review.update(0);
    EXPECT_EQ(requests, (std::vector<ReviewErrorCode>{ReviewErrorCode::RequestInProgress, ReviewErrorCode::NoError}));
    EXPECT_EQ(enumName(ReviewErrorCode::LaunchInProgress), "LaunchInProgress");
}
