#include "game/ui/kit/TextShadow.h"

#include "engine/core/GameObject.h"

namespace game {

void TextShadow::LateUpdate() {
    const engine::Text* source = label.Get();
    engine::Text* copy = shadow.Get();
    if (!source || !copy) return;
    if (copy->text != source->text) copy->SetText(source->text);
    // The shadow is as visible as its text: hidden with it, faded with it.
    if (copy->gameObject()->activeSelf() != source->gameObject()->activeSelf())
        copy->gameObject()->SetActive(source->gameObject()->activeSelf());
    copy->color.a = _shadowAlpha * source->color.a;
}

}  // namespace game
