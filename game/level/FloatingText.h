#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

/// The motion of a floating label of the level (nice stack, good drop, lost heart): from its start
/// it pops in with a scale punch, rises and fades out, all by its age in game time. Needs a
/// CanvasGroup on its object for the fade. Its look at any age depends only on that age and the
/// place it started from, so a copy of a template that has aged already starts afresh.
class FloatingText : public engine::Component {
public:
    /// Scene units risen over `lifeSeconds`, along world y.
    float riseDistance = 2.5f;
    float lifeSeconds = 1.8f;
    /// The punch: from `startScale` up to `popScale` in `popSeconds`, back to 1 in as long again.
    float startScale = 0.3f;
    float popScale = 1.3f;
    float popSeconds = 0.12f;
    /// Fraction of the life after which the label fades out.
    float fadeFrom = 0.55f;
    /// Scene units kept between the label and the frame's side edges: a label made near an edge,
    /// or one the following camera leaves behind, is moved inside so that all of it shows.
    float edgeRoom = 0.3f;
    /// Gap kept above a label still showing when a new one would cover it, in the label's own
    /// units (canvas units of its parent).
    float stackGap = 20.0f;

    void Start() override;
    void Update() override;

    /// Scale, height risen (fraction of riseDistance) and alpha at `age` seconds.
    float ScaleAt(float age) const;
    float RiseAt(float age) const;
    float AlphaAt(float age) const;

    /// Age in seconds of game time since Start, counted until the end of the life.
    float age() const { return _age; }
    /// Width and height of the label's text, in its parent's units at the label's current scale.
    engine::Vec2 Extent() const;

private:
    /// A label made where a sibling still shows (a nice stack and a good drop of one landing) goes
    /// above it instead of over it.
    void StackAboveSiblings();
    void KeepInView();
    void Apply();
    engine::Vec3 _origin{0.0f};
    float _age = 0.0f;
    // The last Apply was at the end of the life (or after it): the label stays as it was left.
    bool _ended = false;
};

}  // namespace game
