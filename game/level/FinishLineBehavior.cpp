/*
 * Places a line across the water and fades it with the level's events. Start sets the end points
 * and subscribes; the end of spawning activates the line and fades it in, and the next level setup
 * fades it out before deactivating it. Without a line renderer the placing and showing do nothing.
 */
#include "game/level/FinishLineBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/scene/LineRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/app/App.h"
#include "game/level/LevelManager.h"

namespace game {

namespace {
const engine::Color kWhite = engine::Color::Rgb(1.0f, 1.0f, 1.0f);
}

void FinishLineBehavior::Start() {
    PrepareRenderer();
    if (LevelManager* level = App::levelManager.Get()) {
        level->onStageChanged.Add(this, &FinishLineBehavior::OnStageChanged);
        level->onSpawningEnded.Add(this, &FinishLineBehavior::OnSpawningEnded);
    }
}

void FinishLineBehavior::PrepareRenderer() {
    engine::LineRenderer* line = lineRenderer.Get();
    if (!line) return;
    // Both ends share x and height, so the line runs along z, 21 units long and centred on z = 0.
    line->SetPosition(0, {35.0f, -1.3f, -10.5f});
    line->SetPosition(1, {35.0f, -1.3f, 10.5f});
}

void FinishLineBehavior::OnSpawningEnded() {
    engine::LineRenderer* line = lineRenderer.Get();
    if (!line) return;
    // Made transparent before the object is activated, so the line cannot flash at its old alpha
    // before the tween begins.
    line->startColor = line->endColor = kWhite.WithAlpha(0.0f);
    SetFinishState(true);
    FadeLine(0.0f, 1.0f);
}

void FinishLineBehavior::OnStageChanged() {
    // Deactivation waits for the end of the fade; done at once it would cut the line off while
    // still opaque.
    FadeLine(1.0f, 0.0f).OnComplete([this] { SetFinishState(false); });
}

void FinishLineBehavior::SetFinishState(bool state) {
    if (engine::LineRenderer* line = lineRenderer.Get()) line->gameObject()->SetActive(state);
}

engine::Tween FinishLineBehavior::FadeLine(float from, float to) {
    engine::LineRenderer* line = lineRenderer.Get();
    if (!line) return {};
    // Tied to this component's life: the line's object is deactivated while hidden, and the tween
    // must still run to hide it.
    auto get = [line] { return line->startColor; };
    auto set = [line](const engine::Color& color) { line->startColor = line->endColor = color; };
    return engine::Tweens::To(engine::TweenTarget::Of(*this, &line->startColor), get, set, kWhite.WithAlpha(to), kFadeSeconds)
        .From(kWhite.WithAlpha(from));
}

}  // namespace game
