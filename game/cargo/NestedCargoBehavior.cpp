/*
 * Runs a mini piece from its start to its removal. Start subscribes DestroyMini to the level's
 * event, and Update calls the same method once the piece has fallen too deep. Independently, a
 * trigger tagged as the finish line starts a colour flash in two chained tweens, plus a sound.
 */
#include "game/cargo/NestedCargoBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Material.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/app/App.h"
#include "game/level/LevelManager.h"
#include "game/level/SoundManager.h"

namespace game {

namespace {

constexpr const char* kFinishLineTag = "FinishLine";
constexpr const char* kFinishSound = "cargoSuccess";

engine::Tween ColorTo(engine::MeshRenderer& renderer, engine::Material* material, engine::Color end, float seconds) {
    return engine::Tweens::To(
        engine::TweenTarget::Of(renderer, &material->color), [material] { return material->color; },
        [material](const engine::Color& color) { material->color = color; }, end, seconds);
}

}  // namespace

void NestedCargoBehavior::Start() {
    // Without a level manager at this moment nothing is subscribed, and the depth check in Update
    // is what still removes the piece.
    if (LevelManager* level = App::levelManager.Get()) level->canDestroyCargo.Add(this, &NestedCargoBehavior::DestroyMini);
}

void NestedCargoBehavior::Update() {
    if (transform().position().y < kRemovalDepth) DestroyMini();
}

void NestedCargoBehavior::DestroyMini() { engine::Object::Destroy(gameObject()); }

void NestedCargoBehavior::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag(kFinishLineTag)) CheckFinish();
}

void NestedCargoBehavior::CheckFinish() {
    if (auto* renderer = gameObject()->GetComponentInChildren<engine::MeshRenderer>(true)) {
        engine::Material* material = &renderer->material();
        if (!_hasBlinkColor) {
            _blinkColor = material->color;
            _hasBlinkColor = true;
        }
        // Copied into a local so that the callback carries the colour by value.
        const engine::Color oldColor = _blinkColor;
        // The way back starts only when white is reached: 0.1 s to white, 0.2 s hold, 0.1 s back,
        // about 0.4 s in all.
        ColorTo(*renderer, material, engine::Color::Rgb(1.0f, 1.0f, 1.0f), kBlinkSeconds)
            .OnComplete([this, material, oldColor] { ResetColor(material, oldColor); });
    }
    if (SoundManager* sound = App::soundManager.Get()) sound->PlaySound(kFinishSound);
}

void NestedCargoBehavior::ResetColor(engine::Material* material, engine::Color oldColor) {
    // Searched for again, since the blink took time and the renderer may have gone meanwhile.
    auto* renderer = gameObject()->GetComponentInChildren<engine::MeshRenderer>(true);
    if (!renderer) return;
    ColorTo(*renderer, material, oldColor, kBlinkSeconds).SetDelay(kBlinkHoldSeconds);
}

}  // namespace game
