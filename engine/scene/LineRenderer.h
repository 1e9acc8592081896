#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PrefabFields;

/// A two-point line drawn as a camera-facing ribbon. Colours and widths run from point 0 to
/// point 1. Drawn while the component is enabled and its object active.
class LineRenderer : public Component {
public:
    std::array<Vec3, 2> positions{Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f)};
    Color startColor = Color::Rgb(1.0f, 1.0f, 1.0f);
    Color endColor = Color::Rgb(1.0f, 1.0f, 1.0f);
    /// Scene units.
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    /// Points are world positions; otherwise in the object's local space.
    bool useWorldSpace = true;

    int positionCount() const { return 2; }
    /// `index` 0 or 1; others throw std::out_of_range.
    void SetPosition(int index, const Vec3& position) { positions.at(index) = position; }
    Vec3 GetPosition(int index) const { return positions.at(index); }
    /// Both ends in world space.
    Vec3 WorldPosition(int index) const;
    void SetWidth(float width) { startWidth = endWidth = width; }

    /// {"positions": [[x,y,z],[x,y,z]], "startColor", "endColor", "startWidth", "endWidth", "width", "useWorldSpace"}
    void ReadFields(const PrefabFields& fields);
    void OnEnable() override;
    void OnDisable() override;
    ~LineRenderer() override;
};

}  // namespace engine
