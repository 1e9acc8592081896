#pragma once
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

/// A sprite or a plain colour filling the element's rectangle.
///  - Simple: the sprite stretched over the rectangle (letterboxed with `preserveAspect`).
///  - Sliced: nine-sliced by the sprite's borders, corners kept at `sliceScale` canvas units per
///    sprite pixel (shrunk together when the rectangle is smaller than two borders): rounded panels.
///  - Filled: the left `fillAmount` of the sprite, uncovered left to right (a bar).
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    float sliceScale = 1.0f;
    float fillAmount = 1.0f;

    void Populate(UiDrawList& list, float groupAlpha) override;
    /// The local rectangle that is drawn (differs from the element's with preserveAspect).
    Rect DrawnRect() const;

    /// Fields: those of Graphic, "sprite" (a resource name, through UiAssets), "type" ("Simple",
    /// "Sliced", "Filled"), "preserveAspect", "sliceScale", "fillAmount".
    void ReadFields(const PrefabFields& fields);

private:
    void PopulateSliced(UiDrawList& list, const Mat4& toWorld, const Rect& rect, const Color& color);
};

}  // namespace engine
