#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

/// Keeps a text's shadow copy saying what the text says, shown and faded with it.
class TextShadow : public engine::Component {
public:
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Text> shadow;
    void SetShadowAlpha(float alpha) { _shadowAlpha = alpha; }
    void LateUpdate() override;

private:
    float _shadowAlpha = 0.5f;
};

}  // namespace game
