/*
 * Loads a text label's settings from prefab fields and keeps the label in the list of enabled
 * TextMesh components between OnEnable and OnDisable.
 */
#include "engine/scene/TextMesh.h"

#include <stdexcept>

#include "engine/core/PrefabFields.h"
#include "engine/scene/SceneList.h"

namespace engine {

TextMesh::~TextMesh() { SceneList<TextMesh>::Remove(this); }

void TextMesh::ReadFields(const PrefabFields& fields) {
    text = fields.String("text", text);
    characterSize = fields.Float("characterSize", characterSize);
    color = fields.Color("color", color);
    outline = fields.Bool("outline", outline);
    // An absent alignment keeps the current one. The match is exact and case-sensitive, so "Left"
    // throws, and the fields read above have by then already been assigned.
    if (fields.Has("alignment")) {
        const std::string value = fields.String("alignment");
        if (value == "left") alignment = Alignment::Left;
        else if (value == "center") alignment = Alignment::Center;
        else if (value == "right") alignment = Alignment::Right;
        else throw std::runtime_error("TextMesh: alignment \"" + value + "\" is not left, center or right");
    }
}

void TextMesh::OnEnable() { SceneList<TextMesh>::Add(this); }
void TextMesh::OnDisable() { SceneList<TextMesh>::Remove(this); }

}  // namespace engine
