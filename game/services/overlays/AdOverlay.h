#pragma once
#include "engine/core/Component.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
namespace platform {
class Advertising;
}

namespace game {

/// The advertising stand-in's video, drawn over everything while one shows: a dark full-screen
/// backdrop that takes every press, the placement, a countdown of whole seconds and a skip button
/// that answers Advertising::Skip. The stand-in finishes the video when its countdown ends; this
/// only draws what OverlayState reports, read each LateUpdate.
class AdOverlay : public engine::Component {
public:
    /// Builds it under `canvas`, hidden; `advertising` must outlive it.
    static AdOverlay* Create(engine::Transform& canvas, platform::Advertising& advertising);

    void LateUpdate() override;

    bool isShown() const;
    engine::Button& skipButton() const { return *_skip; }
    /// The countdown as drawn ("5"), empty when hidden.
    const std::string& countdownText() const;

private:
    void Build();
    void OnSkip();

    platform::Advertising* _advertising = nullptr;
    engine::GameObject* _panel = nullptr;
    engine::Text* _placement = nullptr;
    engine::Text* _countdown = nullptr;
    engine::Button* _skip = nullptr;
};

}  // namespace game
