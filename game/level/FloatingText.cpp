#include "game/level/FloatingText.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/Camera.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Text.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

void FloatingText::Start() {
    _origin = transform().localPosition;
    _age = 0.0f;
    _ended = false;
    StackAboveSiblings();
    Apply();
}

engine::Vec2 FloatingText::Extent() const {
    engine::Text* label = gameObject()->GetComponentInChildren<engine::Text>();
    if (!label) return engine::Vec2(0.0f);
    return label->PreferredSize() * transform().localScale.x;
}

void FloatingText::StackAboveSiblings() {
    const engine::Transform* parent = transform().parent();
    if (!parent) return;
    const engine::Vec2 mine = Extent() * popScale;
    // Each pass lifts this label above one more sibling it would cover; a sibling passed over
    // before cannot be met again, being lower, so one pass per sibling ends it.
    for (size_t pass = 0; pass < parent->children().size(); ++pass) {
        bool lifted = false;
        for (const engine::Transform* child : parent->children()) {
            const FloatingText* other = child->gameObject().GetComponent<FloatingText>();
            if (!other || other == this || !other->isActiveAndEnabled() || !other->hasStarted()) continue;
            if (other->AlphaAt(other->age()) < 1.0f) continue;  // already fading: it goes soon
            const engine::Vec2 theirs = other->Extent();
            const engine::Vec3 at = child->localPosition;
            const bool besides = std::abs(at.x - _origin.x) >= (theirs.x + mine.x) * 0.5f;
            const float clear = (theirs.y + mine.y) * 0.5f + stackGap;
            if (besides || _origin.y >= at.y + clear || _origin.y <= at.y - clear) continue;
            _origin.y = at.y + clear;
            lifted = true;
        }
        if (!lifted) return;
    }
}

void FloatingText::KeepInView() {
    const engine::Camera* camera = engine::Camera::main();
    engine::Text* label = gameObject()->GetComponentInChildren<engine::Text>();
    if (!camera || !label) return;
    engine::Transform& self = transform();
    const engine::Vec3 at = self.position();
    const engine::Transform& eye = camera->transform();
    const engine::Vec3 eyeAt = eye.position();
    const float depth = glm::dot(at - eyeAt, eye.forward());
    if (depth <= 0.0f) return;
    // The camera turns about x only: its frame at this depth is centred on its own x.
    const float halfView = depth * std::tan(glm::radians(camera->fieldOfView) * 0.5f) * camera->aspect();
    const float halfLabel = label->PreferredSize().x * 0.5f * self.lossyScale().x * popScale;
    const float room = std::max(0.0f, halfView - halfLabel - edgeRoom);
    const float x = std::clamp(at.x, eyeAt.x - room, eyeAt.x + room);
    if (x != at.x) self.SetPosition(engine::Vec3(x, at.y, at.z));
}

void FloatingText::Update() {
    // A label past its life has faded out and risen all the way: nothing of it shows or moves any
    // more (a scene's template lives on in that state).
    if (_ended) return;
    _age += engine::Time::deltaTime();
    Apply();
    _ended = _age >= lifeSeconds;
}

float FloatingText::ScaleAt(float age) const {
    if (popSeconds <= 0.0f) return 1.0f;
    if (age < popSeconds) return startScale + (popScale - startScale) * engine::EaseValue(engine::Ease::OutQuad, age / popSeconds);
    const float settle = std::min(1.0f, (age - popSeconds) / popSeconds);
    return popScale + (1.0f - popScale) * engine::EaseValue(engine::Ease::InOutQuad, settle);
}

float FloatingText::RiseAt(float age) const {
    if (lifeSeconds <= 0.0f) return 1.0f;
    return engine::EaseValue(engine::Ease::OutCubic, std::clamp(age / lifeSeconds, 0.0f, 1.0f));
}

float FloatingText::AlphaAt(float age) const {
    if (lifeSeconds <= 0.0f) return 0.0f;
    const float progress = age / lifeSeconds;
    if (progress <= fadeFrom) return 1.0f;
    return std::max(0.0f, 1.0f - (progress - fadeFrom) / std::max(1e-3f, 1.0f - fadeFrom));
}

void FloatingText::Apply() {
    engine::Transform& self = transform();
    self.localScale = engine::Vec3(ScaleAt(_age));
    // The rise is along world y, the parent canvas being scaled: the local offset undoes its scale.
    const engine::Transform* parent = self.parent();
    const float parentScale = parent ? parent->lossyScale().y : 1.0f;
    self.localPosition = _origin + engine::Vec3(0.0f, riseDistance * RiseAt(_age) / std::max(1e-6f, parentScale), 0.0f);
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->alpha = AlphaAt(_age);
    KeepInView();
}

}  // namespace game
