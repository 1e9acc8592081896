#include "game/services/overlays/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/overlays/OverlayControls.h"
#include "platform/Advertising.h"

namespace game {

namespace {
constexpr engine::Color kScreen = engine::Color::Hex(0x10142A);
constexpr engine::Color kFilm = engine::Color::Hex(0x2B3A67);
constexpr engine::Color kAccent = engine::Color::Hex(0xFFC43D);

// Rounds up, so a second that has begun still counts: 4.2 gives "5", and "0" appears only when
// nothing is left. The clamp keeps an overrun such as -1.3 from reading "-1".
std::string WholeSecondsLeft(float secondsLeft) {
    return std::to_string(static_cast<int>(std::ceil(std::max(secondsLeft, 0.0f))));
}
}  // namespace

AdOverlay* AdOverlay::Create(engine::Transform& canvas, platform::Advertising& advertising) {
    engine::RectTransform* root = OverlayControls::Element(canvas, "AdOverlay");
    root->Stretch();
    auto* overlay = root->gameObject()->AddComponent<AdOverlay>();
    overlay->_advertising = &advertising;
    overlay->Build();
    return overlay;
}

void AdOverlay::Build() {
    engine::Image* backdrop = OverlayControls::Backdrop(transform(), "Screen", kScreen);
    // The component sits on the root above this object, so switching the panel off leaves the
    // object whose LateUpdate has to show it again untouched.
    _panel = backdrop->gameObject();
    engine::Transform& screen = backdrop->transform();

    engine::Image* film = OverlayControls::Panel(screen, "Film", kFilm);
    film->rectTransform().Place({0.5f, 0.5f}, {0.0f, 120.0f}, {900.0f, 900.0f});
    film->raycastTarget = false;
    engine::Text* badge = OverlayControls::Label(film->transform(), "Badge", "AD", 260.0f, kAccent);
    badge->rectTransform().Place({0.5f, 0.5f}, {0.0f, 120.0f}, {800.0f, 300.0f});
    _placement = OverlayControls::Label(film->transform(), "Placement", "", 64.0f, OverlayControls::kWhite);
    _placement->rectTransform().Place({0.5f, 0.5f}, {0.0f, -120.0f}, {820.0f, 100.0f});

    _countdown = OverlayControls::Label(screen, "Countdown", "", 140.0f, OverlayControls::kWhite);
    _countdown->rectTransform().Place({1.0f, 1.0f}, {-60.0f, -60.0f}, {220.0f, 180.0f});

    _skip = OverlayControls::TextButton(screen, "Skip", "ButtonOrange", "SKIP");
    _skip->rectTransform().Place({0.5f, 0.0f}, {0.0f, 220.0f}, {520.0f, 180.0f});
    _skip->onClick.Add(this, &AdOverlay::OnSkip);
    _panel->SetActive(false);
}

void AdOverlay::LateUpdate() {
    const platform::AdOverlayState state = _advertising->OverlayState();
    if (_panel->activeSelf() != state.showing) _panel->SetActive(state.showing);
    if (!state.showing) return;
    _placement->text = state.placementId == platform::placements::kRewardedVideo ? "Watch to the end for your reward" : "Advertisement";
    _countdown->text = WholeSecondsLeft(state.secondsLeft);
}

bool AdOverlay::isShown() const { return _panel->activeSelf(); }

// Returns a reference, so the hidden case needs a string that outlives the call; the label itself
// still holds the last countdown then.
const std::string& AdOverlay::countdownText() const {
    static const std::string none;
    return isShown() ? _countdown->text : none;
}

// The state is asked again because the panel follows it only once per LateUpdate: a press can
// arrive after the video has ended but before the panel is hidden.
void AdOverlay::OnSkip() {
    if (_advertising->OverlayState().showing) _advertising->Skip();
}

}  // namespace game
