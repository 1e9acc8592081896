/*
 * Plays a one-shot growing and fading effect through two tweens of equal length, both launched in
 * Start. They take growth and seconds at that moment, so ReadFields has to run earlier to have an
 * effect.
 */
#include "game/cargo/ShockRing.h"

#include "engine/core/GameObject.h"
#include "engine/core/PrefabFields.h"
#include "engine/scene/Material.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/tween/Tweens.h"

namespace game {

void ShockRing::ReadFields(const engine::PrefabFields& fields) {
    growth = fields.Float("growth", growth);
    seconds = fields.Float("seconds", seconds);
}

void ShockRing::Start() {
    engine::Tweens::ScaleTo(transform(), transform().localScale * growth, seconds).SetEase(engine::Ease::OutCubic);
    // Without a mesh renderer the object still grows, but does not fade.
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    engine::Material* material = &renderer->material();
    // Halfway through, OutCubic has done 87.5% of the growth while InQuad has removed just 25% of
    // the alpha.
    engine::Tweens::To(
        engine::TweenTarget::Of(*renderer, &material->color), [material] { return material->color; },
        [material](const engine::Color& color) { material->color = color; }, material->color.WithAlpha(0.0f), seconds)
        .SetEase(engine::Ease::InQuad);
}

}  // namespace game
