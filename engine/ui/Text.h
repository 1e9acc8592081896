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
    /// An outline of this width (canvas units) drawn behind the letters, 0 for none; it fades with
    /// the text.
    float outlineWidth = 0.0f;
    /// Text that does not fit the rectangle is drawn at the smaller size that fits (width when not
    /// wrapping, height always), never larger than fontSize.
    bool shrinkToFit = false;
    /// Drawn in capitals (ASCII letters), whatever the case of `text`: a style, `text` keeps its value.
    bool allCaps = false;
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};

    Text();

    const std::shared_ptr<SpriteSet>& spriteSet() const { return _spriteSet; }
    void SetSpriteSet(std::shared_ptr<SpriteSet> set) { _spriteSet = std::move(set); }
    void SetText(std::string value) { text = std::move(value); }

    /// The layout for the current fields and rectangle (rebuilt only when one of them changed).
    const TextLayout& layout();
    /// Size the text needs: widest line by all lines.
    Vec2 PreferredSize() { return layout().preferredSize; }
    /// The size the letters are drawn at: fontSize, or less where shrinkToFit made it fit.
    float drawnFontSize() {
        layout();
        return _laidOutSize;
    }

    void Populate(UiDrawList& list, float groupAlpha) override;
    /// The letters it draws: `text` (in capitals with allCaps) without its inline sprites' tags.
    std::string DrawnLetters() const;
    /// The font it draws with: `font`, set to UiAssets::DefaultFont when it has none.
    Font* ResolvedFont();
    /// Fields: those of Graphic, "text", "font" (resource name), "fontSize", "alignment"
    /// ("Left", "Center", "Right"), "verticalAlignment" ("Top", "Middle", "Bottom"), "wrap", "lineSpacing", "shrinkToFit".
    void ReadFields(const PrefabFields& fields);

private:
    void ShrinkToRect(TextLayoutSettings settings);
    void PopulateOutline(UiDrawList& list, const Mat4& toWorld, float alpha);
    TextLayoutSettings CurrentSettings();

    std::shared_ptr<SpriteSet> _spriteSet;
    TextLayout _layout;
    std::string _laidOutText;
    TextLayoutSettings _laidOutSettings;
    uint64_t _laidOutSetVersion = 0;
    bool _hasLayout = false;
    float _laidOutSize = 0.0f;
    int _laidOutStyle = -1;
    int Style() const { return (shrinkToFit ? 1 : 0) | (allCaps ? 2 : 0); }
};

}  // namespace engine
