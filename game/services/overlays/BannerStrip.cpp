/*
 * Shows a banner whose visibility and place follow the advertising service's state. Create builds
 * the strip once, hidden, under a root that stays active, and LateUpdate then polls the state,
 * places the strip and switches it on or off. Nothing is sent back to the service.
 */
#include "game/services/overlays/BannerStrip.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/overlays/OverlayControls.h"
#include "platform/Advertising.h"

namespace game {

namespace {
constexpr engine::Color kStrip = engine::Color::Hex(0xFFFFFF);
constexpr engine::Color kBorder = engine::Color::Hex(0x2B3A67);
constexpr engine::Color kTag = engine::Color::Hex(0xFFC43D);
constexpr float kBorderWidth = 6.0f;
}  // namespace

BannerStrip* BannerStrip::Create(engine::Transform& canvas, platform::Advertising& advertising) {
    engine::RectTransform* root = OverlayControls::Element(canvas, "BannerOverlay");
    root->Stretch();
    auto* banner = root->gameObject()->AddComponent<BannerStrip>();
    banner->_advertising = &advertising;
    banner->Build();
    return banner;
}

// One vector serves as both anchor and pivot, so a zero offset puts the strip's own corner or edge
// on the same corner or edge of the canvas. TopRight gives {1, 1}: the strip's top right corner
// lies on the canvas's top right corner and no part hangs outside.
engine::Vec2 BannerStrip::AnchorOf(platform::BannerPosition position) {
    using platform::BannerPosition;
    switch (position) {
        case BannerPosition::TopLeft: return {0.0f, 1.0f};
        case BannerPosition::TopCenter: return {0.5f, 1.0f};
        case BannerPosition::TopRight: return {1.0f, 1.0f};
        case BannerPosition::Center: return {0.5f, 0.5f};
        case BannerPosition::BottomLeft: return {0.0f, 0.0f};
        case BannerPosition::BottomCenter: return {0.5f, 0.0f};
        case BannerPosition::BottomRight: return {1.0f, 0.0f};
    }
    // Reached only by a value that is none of the cases above, such as a number cast to the enum;
    // it is then treated as BottomCenter.
    return {0.5f, 0.0f};
}

void BannerStrip::Build() {
    auto* border = OverlayControls::Element(transform(), "Banner")->gameObject()->AddComponent<engine::Image>();
    border->color = kBorder;
    _strip = border->gameObject();
    engine::Image* face = OverlayControls::Backdrop(border->transform(), "Face", kStrip);
    // The border is no separate frame but the part of the larger image the face leaves uncovered:
    // 6 units on each side, so a 960×150 strip has a 948×138 face.
    face->rectTransform().Stretch(kBorderWidth);
    engine::Text* tag = OverlayControls::Label(face->transform(), "Tag", "AD", 64.0f, kTag);
    tag->rectTransform().Place({0.0f, 0.5f}, {30.0f, 0.0f}, {120.0f, 110.0f});
    engine::Text* line = OverlayControls::Label(face->transform(), "Line", "Test banner", 56.0f, OverlayControls::kInk);
    line->rectTransform().Place({0.5f, 0.5f}, {40.0f, 0.0f}, {700.0f, 110.0f});
    _strip->SetActive(false);
}

void BannerStrip::LateUpdate() {
    const platform::AdOverlayState state = _advertising->OverlayState();
    // Placed on every update while visible, so a changed position takes effect without hiding the
    // banner first, and placed before it is switched on, so it does not appear at its former spot.
    if (state.bannerVisible) {
        const engine::Vec2 anchor = AnchorOf(state.bannerPosition);
        _strip->GetComponent<engine::RectTransform>()->Place(anchor, {0.0f, 0.0f}, kSize);
    }
    if (_strip->activeSelf() != state.bannerVisible) _strip->SetActive(state.bannerVisible);
}

bool BannerStrip::isShown() const { return _strip->activeSelf(); }

}  // namespace game
