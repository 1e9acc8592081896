/*
 * Plays the life cycle of advertisements locally: a placement loads, becomes ready, is shown,
 * finishes and loads again. Initialize starts the first loads, Show claims the single _showing
 * slot, Start announces the video and queues its end, and Finish frees the slot and reloads.
 * Listeners are called from completions posted to the queue, not from inside the game's own call.
 */
#include "platform/LocalAdvertising.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace platform {
namespace {

// Accepts 1 to 32 ASCII digits: "1234567" passes, "12a" and an empty id do not.
bool IsGameId(std::string_view gameId) {
    return !gameId.empty() && gameId.size() <= 32 &&
           std::all_of(gameId.begin(), gameId.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

LocalAdvertising::LocalAdvertising(const PlatformConfig& config, CompletionQueue& queue)
    : _config(config), _queue(queue) {}

bool LocalAdvertising::IsKnownPlacement(std::string_view placementId) {
    return placementId == placements::kRewardedVideo || placementId == placements::kVideo ||
           placementId == placements::kBanner;
}

// The completions capture `this`, so each is wrapped with _alive, the token this object owns,
// before it is queued.
void LocalAdvertising::Later(CompletionQueue::Completion completion, double seconds) {
    _queue.PostAfter(seconds, CompletionQueue::Guarded(_alive, std::move(completion)));
}

void LocalAdvertising::Initialize(std::string_view gameId, bool testMode) {
    // The first valid call wins; later ones change neither the test mode nor the loads. A rejected
    // id leaves the flag unset, so Initialize can be tried again.
    if (_initialized) return;
    if (!IsGameId(gameId)) {
        Later([this] { NotifyListeners([](AdsListener& l) { l.OnAdsDidError("The advertising game id is not valid."); }); });
        engine::Log::Warning("Advertising: the game id is not valid; nothing is loaded.");
        return;
    }
    _initialized = true;
    _testMode = testMode;
    engine::Log::Info(std::string("Advertising: initialized") + (testMode ? " in test mode" : ""));
    for (std::string_view placement : {placements::kRewardedVideo, placements::kVideo, placements::kBanner})
        Load(std::string(placement));
}

void LocalAdvertising::Load(const std::string& placementId) {
    _ready[placementId] = false;
    Later([this, placementId] {
        _ready[placementId] = true;
        NotifyListeners([&](AdsListener& l) { l.OnAdsReady(placementId); });
    }, kLoadSeconds);
}

bool LocalAdvertising::IsReady(std::string_view placementId) const {
    const auto it = _ready.find(placementId);
    return it != _ready.end() && it->second;
}

void LocalAdvertising::Show(std::string_view placementId) {
    // Copied because the view may not outlive this call, while the queued completions still need
    // the name.
    const std::string placement(placementId);
    if (!_initialized) return Fail(placement, "Advertising is not initialized.");
    if (placementId == placements::kBanner || !IsKnownPlacement(placementId))
        return Fail(placement, "Not a video placement.");
    if (_showing) return Fail(placement, "Another advertisement is showing.");
    if (!IsReady(placementId)) return Fail(placement, "The placement is not ready.");
    _ready[placement] = false;
    const ShowResult headlessResult = _config.adsResult;
    // The slot is taken here and not in Start, so a second Show before the next pump is refused.
    // The countdown also runs from here: shown at queue time 10.0, the video ends at 15.0.
    _showing = Showing{placement, _nextSerial++, _queue.Now() + kCountdownSeconds};
    // A headless failure bypasses Start, so listeners hear of the finish without a start.
    if (_config.headless && headlessResult == ShowResult::Failed) {
        Later([this] { Finish(ShowResult::Failed); });
        return;
    }
    Later([this, placement, headlessResult] { Start(placement, headlessResult); });
}

void LocalAdvertising::Start(const std::string& placementId, ShowResult headlessResult) {
    NotifyListeners([&](AdsListener& l) { l.OnAdsDidStart(placementId); });
    if (!_showing) return;
    // The serial ties a queued end to its own show. If show 1 is skipped after 2 seconds and show
    // 2 begins at 3, the countdown end of show 1 still fires at 5, finds serial 2 and does
    // nothing.
    const uint64_t serial = _showing->serial;
    if (_config.headless) {
        Later([this, serial, headlessResult] {
            if (_showing && _showing->serial == serial) Finish(headlessResult);
        });
        return;
    }
    // Skip may have moved endsAt back before Start ran; max then turns the negative delay into 0.
    Later([this, serial] {
        if (_showing && _showing->serial == serial) Finish(ShowResult::Finished);
    }, std::max(0.0, _showing->endsAt - _queue.Now()));
}

void LocalAdvertising::Skip() {
    if (!_showing) return;
    const uint64_t serial = _showing->serial;
    // The overlay goes at once; the listeners hear of it on a later pump.
    _showing->endsAt = _queue.Now();
    Later([this, serial] {
        if (_showing && _showing->serial == serial) Finish(ShowResult::Skipped);
    });
}

// Needs a show in progress. The name is copied before reset destroys it, and the slot is freed
// before the listeners run, so one of them can show another ready placement from OnAdsDidFinish.
void LocalAdvertising::Finish(ShowResult result) {
    const std::string placement = _showing->placementId;
    _showing.reset();
    Load(placement);
    NotifyListeners([&](AdsListener& l) { l.OnAdsDidFinish(placement, result); });
}

// A refused show still reports a finish, after the error, so code waiting for the end of its show
// is not left hanging. A video already running is not affected.
void LocalAdvertising::Fail(const std::string& placementId, const std::string& message) {
    Later([this, placementId, message] {
        NotifyListeners([&](AdsListener& l) { l.OnAdsDidError(message); });
        NotifyListeners([&](AdsListener& l) { l.OnAdsDidFinish(placementId, ShowResult::Failed); });
    });
}

void LocalAdvertising::ShowBanner(std::string_view placementId) {
    if (placementId == placements::kBanner && IsReady(placementId)) {
        _bannerVisible = true;
        return;
    }
    Later([this] { NotifyListeners([](AdsListener& l) { l.OnAdsDidError("The banner is not ready."); }); });
}

void LocalAdvertising::AddListener(AdsListener& listener) {
    if (std::find(_listeners.begin(), _listeners.end(), &listener) == _listeners.end()) _listeners.push_back(&listener);
}

void LocalAdvertising::RemoveListener(AdsListener& listener) { std::erase(_listeners, &listener); }

void LocalAdvertising::NotifyListeners(const std::function<void(AdsListener&)>& call) {
    // Iterates over a copy because a listener may add or remove listeners during its call, which
    // could invalidate iterators into _listeners. One added in this round is first called in the
    // next.
    const std::vector<AdsListener*> snapshot = _listeners;
    for (AdsListener* listener : snapshot)
        // A listener removed by an earlier one in this round is not called.
        if (std::find(_listeners.begin(), _listeners.end(), listener) != _listeners.end()) call(*listener);
}

AdOverlayState LocalAdvertising::OverlayState() const {
    AdOverlayState state;
    state.bannerVisible = _bannerVisible;
    state.bannerPosition = _bannerPosition;
    // A set _showing is not enough: after a skip or the end of the countdown it stays set until
    // Finish runs, while the overlay must already be gone.
    const bool overlayUp = _showing && !_config.headless && _showing->endsAt > _queue.Now();
    if (!overlayUp) return state;
    state.showing = true;
    state.placementId = _showing->placementId;
    state.secondsLeft = static_cast<float>(_showing->endsAt - _queue.Now());
    return state;
}

}  // namespace platform
