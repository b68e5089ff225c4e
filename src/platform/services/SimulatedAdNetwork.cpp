#include "platform/services/SimulatedAdNetwork.h"

#include <string>
#include <utility>

#include "platform/core/Log.h"

// Unit ids, the SDK key and the user id are configuration: none of them is ever passed to the log.

namespace rl {

namespace {
constexpr double adTimeEpsilon = 1e-9;  // summed frame times land a hair off the exact delay
}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(AdFill fill, uint64_t seed) : fill_(fill), random_(seed) {
    overlay_.setHandlers([this] { onOverlayTap(); }, [this](AdOverlay::Ending ending) { onOverlayEnd(ending); });
}

void SimulatedAdNetwork::initialise(std::string_view sdkKey, std::string_view userId,
                                    std::function<void()> onInitialised) {
    if (initialising_ || initialised_) {
        Log::warning("ads: initialise called again; ignored");
        return;
    }
    if (sdkKey.empty()) Log::warning("ads: no SDK key configured; the simulated network starts anyway");
    if (userId.empty()) Log::debug("ads: no user id given");
    initialising_ = true;
    initialiseLeft_ = initialiseSeconds;
    onInitialised_ = std::move(onInitialised);
    Log::debug(std::string("ads: initialising the simulated network (fill ") + adFillText(fill_) + ")");
}

void SimulatedAdNetwork::loadRewarded(std::string_view unitId) {
    Unit& u = unit(unitId);
    if (u.state == UnitState::Loading) {
        Log::debug("ads: a load is already in flight for this unit");
        return;
    }
    if (u.state == UnitState::Ready) {
        Log::debug("ads: a video is already loaded for this unit");
        return;
    }
    u.state = UnitState::Loading;
    u.due = false;
    if (!initialised_) {
        u.secondsLeft = 0;
        u.failCode = AdErrorCode::notInitialised;
        return;
    }
    u.secondsLeft = loadSeconds;
    u.failCode = drawLoadOutcome();
}

bool SimulatedAdNetwork::isReady(std::string_view unitId) const {
    const Unit* u = findUnit(unitId);
    return initialised_ && u && u->state == UnitState::Ready;
}

bool SimulatedAdNetwork::isLoading(std::string_view unitId) const {
    const Unit* u = findUnit(unitId);
    return u && u->state == UnitState::Loading;
}

void SimulatedAdNetwork::showRewarded(std::string_view unitId, std::string_view placement) {
    if (overlay_.visible()) {
        Log::debug("ads: show refused, a video is already on screen");
        reportDisplayFailed(unitId, AdErrorCode::alreadyShowing);
        return;
    }
    if (!isReady(unitId)) {
        Log::debug("ads: show refused, no video loaded");
        reportDisplayFailed(unitId, AdErrorCode::notReady);
        return;
    }
    unit(unitId).state = UnitState::Empty;  // a video plays once; the unit needs a new load
    if (fill_ == AdFill::Flaky && random_.range(0, 10) == 0) {
        Log::debug("ads: the video failed to display");
        reportDisplayFailed(unitId, AdErrorCode::displayFailed);
        return;
    }
    showingUnit_.assign(unitId);
    overlay_.open(placement, videoSeconds);
    Log::debug("ads: showing a rewarded video for placement \"" + std::string(placement) + "\"");
    if (auto cb = callbacks_.displayed) {
        const std::string id = showingUnit_;  // the callback may end the video, which clears showingUnit_
        cb(id);
    }
}

void SimulatedAdNetwork::update(double unscaledDeltaSeconds) {
    const double dt = unscaledDeltaSeconds > 0 ? unscaledDeltaSeconds : 0;  // also NaN
    // Loads started by the callbacks below run their full time from the next update.
    for (Unit& u : units_) {
        if (u.state != UnitState::Loading) continue;
        u.secondsLeft -= dt;
        u.due = u.secondsLeft <= adTimeEpsilon;
    }
    if (initialising_) {
        initialiseLeft_ -= dt;
        if (initialiseLeft_ <= adTimeEpsilon) {
            initialising_ = false;
            initialised_ = true;
            Log::info("ads: simulated network initialised");
            std::function<void()> cb = std::move(onInitialised_);
            onInitialised_ = nullptr;
            if (cb) cb();
        }
    }
    // Indices, not references: a callback may add units.
    for (size_t i = 0; i < units_.size(); ++i) {
        if (units_[i].state != UnitState::Loading || !units_[i].due) continue;
        units_[i].due = false;
        const std::string id = units_[i].id;
        const int code = units_[i].failCode;
        if (code == 0) {
            units_[i].state = UnitState::Ready;
            Log::debug("ads: rewarded video loaded");
            if (auto cb = callbacks_.loaded) cb(id);
        } else {
            units_[i].state = UnitState::Empty;
            Log::debug("ads: rewarded video failed to load (code " + std::to_string(code) + ")");
            if (auto cb = callbacks_.loadFailed) cb(id, code);
        }
    }
    overlay_.advance(dt);
}

const SimulatedAdNetwork::Unit* SimulatedAdNetwork::findUnit(std::string_view id) const {
    for (const Unit& u : units_)
        if (u.id == id) return &u;
    return nullptr;
}

SimulatedAdNetwork::Unit& SimulatedAdNetwork::unit(std::string_view id) {
    for (Unit& u : units_)
        if (u.id == id) return u;
    units_.push_back(Unit{std::string(id)});
    return units_.back();
}

int SimulatedAdNetwork::drawLoadOutcome() {
    switch (fill_) {
        case AdFill::Always:
            return 0;
        case AdFill::Never:
            return AdErrorCode::noFill;
        case AdFill::Flaky:
            return random_.range(0, 2) == 0 ? AdErrorCode::noFill : 0;
    }
    return 0;
}

void SimulatedAdNetwork::reportDisplayFailed(std::string_view unitId, int errorCode) {
    if (auto cb = callbacks_.displayFailed) cb(std::string(unitId), errorCode);
}

void SimulatedAdNetwork::onOverlayTap() {
    Log::debug("ads: video clicked");
    if (auto cb = callbacks_.clicked) {
        const std::string id = showingUnit_;
        cb(id, networkName);
    }
}

void SimulatedAdNetwork::onOverlayEnd(AdOverlay::Ending ending) {
    const std::string id = std::move(showingUnit_);
    showingUnit_.clear();
    if (ending == AdOverlay::Ending::Watched) {
        Log::debug("ads: video watched, reward granted");
        if (auto cb = callbacks_.rewardReceived) cb(id, networkName);
    } else {
        Log::debug("ads: video closed early");
    }
    if (auto cb = callbacks_.hidden) cb(id);
}

}  // namespace rl
