#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace platform {
class Advertising;
enum class BannerPosition;
}  // namespace platform

namespace game {

/// The advertising stand-in's banner: a 320×50 strip (phone points, drawn at 960×150 canvas units)
/// at the position the game asked for, bottom centre by default, while the banner is visible.
class BannerStrip : public engine::Component {
public:
    static constexpr engine::Vec2 kSize{960.0f, 150.0f};

    /// Builds it under `canvas`, hidden; `advertising` must outlive it.
    static BannerStrip* Create(engine::Transform& canvas, platform::Advertising& advertising);
    /// Anchor and pivot of a banner position (0,0 bottom-left of the canvas).
    static engine::Vec2 AnchorOf(platform::BannerPosition position);

    void LateUpdate() override;
    bool isShown() const;

private:
    void Build();

    platform::Advertising* _advertising = nullptr;
    engine::GameObject* _strip = nullptr;
};

}  // namespace game
