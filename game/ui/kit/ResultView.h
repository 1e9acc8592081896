#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

/// Pieces the result popups (win, fail, game complete, consent, loading, challenges) share.
namespace result_view {

/// A full-screen dimmed backdrop that takes every tap.
void AddDim(engine::Transform& root);
/// The sunburst behind a window, centred `offsetY` above the middle.
engine::Image* AddSunburst(engine::Transform& root, float offsetY, const engine::Color& tint);
/// A rounded cream window with a soft shadow, centred at `offsetY`, starting at `startScale`.
engine::RectTransform* AddWindow(engine::Transform& root, const engine::Vec2& size, float offsetY, float startScale);
/// The coloured ribbon across the window's top edge with a caption; returns the caption.
engine::Text* AddRibbon(engine::Transform& window, const std::string& colour, const std::string& caption, float width);
/// A display bar (no raycast target) of `size` on a frame with a fill; `frame` receives the frame image.
engine::Slider* AddBar(engine::Transform& parent, const char* name, const engine::Vec2& anchor, const engine::Vec2& position,
                       const engine::Vec2& size, engine::Image** frame = nullptr);
/// A text with a darker copy below it, so that it reads on any background.
engine::Text* ShadowedText(engine::Transform& parent, const char* name, const engine::Vec2& anchor,
                           const engine::Vec2& position, const engine::Vec2& size, const std::string& text, float fontSize,
                           const engine::Color& color);
/// The new-cargo panel (icon, caption, bar and the extra text), starting at scale 0, and the
/// coming-soon text beside it; fills the fields through the out parameters.
engine::RectTransform* AddNewCargoPanel(engine::Transform& window, float y, engine::Slider** bar, engine::Text** extraText,
                                        engine::Text** comingSoonText);

/// AddNewCargoPanel for a popup with the fields newCargo, nextCargoSlider, extraText and
/// comingSoonText (the win and the fail popup), which it fills.
template <class Popup>
void AddNewCargoPanelTo(engine::Transform& window, float y, Popup& popup) {
    engine::Slider* bar = nullptr;
    engine::Text* extra = nullptr;
    engine::Text* soon = nullptr;
    popup.newCargo = AddNewCargoPanel(window, y, &bar, &extra, &soon)->gameObject()->ref();
    popup.nextCargoSlider = engine::MakeRef(bar);
    popup.extraText = engine::MakeRef(extra);
    popup.comingSoonText = engine::MakeRef(soon);
}

}  // namespace result_view

}  // namespace game
