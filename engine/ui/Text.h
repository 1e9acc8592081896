#pragma once
#include <memory>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SpriteSet.h"
#include "engine/ui/TextLayout.h"

namespace engine {

/// A string drawn in a TrueType font inside the element's rectangle, with inline pictures:
/// "<sprite=N>" shows picture N of `spriteSet` (see TextLayout for the syntax). The set can be
/// swapped at run time (SetSpriteSet); the layout and the drawing follow it. Text is not a raycast
/// target unless asked (raycastTarget starts false). With no font set it uses UiAssets::DefaultFont.
class Text : public Graphic {
public:
    std::string text;
    std::shared_ptr<Font> font;
    /// Height of the font's full line box (descender to ascender), canvas units.
    float fontSize = 64.0f;
    HorizontalAlignment horizontalAlignment = HorizontalAlignment::Center;
    VerticalAlignment verticalAlignment = VerticalAlignment::Middle;
    bool wrap = true;
    float lineSpacing = 1.0f;
    /// Inline sprites keep their own colours (white tint) unless this is set.
    bool tintSprites = false;

    Text();

    const std::shared_ptr<SpriteSet>& spriteSet() const { return _spriteSet; }
    void SetSpriteSet(std::shared_ptr<SpriteSet> set) { _spriteSet = std::move(set); }
    void SetText(std::string value) { text = std::move(value); }

    /// The layout for the current fields and rectangle (rebuilt only when one of them changed).
    const TextLayout& layout();
    /// Size the text needs: widest line by all lines.
    Vec2 PreferredSize() { return layout().preferredSize; }

    void Populate(UiDrawList& list, float groupAlpha) override;
    /// Fields: those of Graphic, "text", "font" (resource name), "fontSize", "alignment"
    /// ("Left", "Center", "Right"), "verticalAlignment" ("Top", "Middle", "Bottom"), "wrap", "lineSpacing".
    void ReadFields(const PrefabFields& fields);

private:
    Font* ResolvedFont();
    TextLayoutSettings CurrentSettings();

    std::shared_ptr<SpriteSet> _spriteSet;
    TextLayout _layout;
    std::string _laidOutText;
    TextLayoutSettings _laidOutSettings;
    uint64_t _laidOutSetVersion = 0;
    bool _hasLayout = false;
};

}  // namespace engine
