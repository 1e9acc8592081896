#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PrefabFields;

/// Text drawn in the world at its object's position, facing the camera ("NICE STACK", life lost).
/// `characterSize` is the height of a capital letter in scene units, scaled by the object's scale.
class TextMesh : public Component {
public:
    enum class Alignment { Left, Center, Right };

    std::string text;
    float characterSize = 1.0f;
    Color color = Color::Rgb(1.0f, 1.0f, 1.0f);
    Alignment alignment = Alignment::Center;
    /// A dark outline behind the letters, for reading over the sky and water.
    bool outline = true;

    ~TextMesh() override;
    /// {"text", "characterSize", "color", "alignment": "left"|"center"|"right", "outline"}
    void ReadFields(const PrefabFields& fields);
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
