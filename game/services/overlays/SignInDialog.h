#pragma once
#include "engine/core/Component.h"

namespace engine {
class Button;
}
namespace platform {
class LocalGameServices;
}

namespace game {

/// The game-services stand-in's interactive sign-in, drawn while it waits for the player: a small
/// dialog over a dimmed game with the account it signs in to, "SIGN IN" and "CANCEL". Either
/// answers LocalGameServices::AnswerSignInDialog; the waiting sign-ins complete on a later frame.
class SignInDialog : public engine::Component {
public:
    /// Builds it under `canvas`, hidden; `services` must outlive it.
    static SignInDialog* Create(engine::Transform& canvas, platform::LocalGameServices& services);

    void LateUpdate() override;
    bool isShown() const;
    engine::Button& acceptButton() const { return *_accept; }
    engine::Button& cancelButton() const { return *_cancel; }

private:
    void Build();
    void Answer(bool accept);

    platform::LocalGameServices* _services = nullptr;
    engine::GameObject* _panel = nullptr;
    engine::Button* _accept = nullptr;
    engine::Button* _cancel = nullptr;
};

}  // namespace game
