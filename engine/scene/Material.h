#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class PrefabFields;

/// Surface look of a mesh: a colour and a few switches the renderer understands. Materials are
/// values shared through std::shared_ptr; MeshRenderer::material() gives an object its own copy.
class Material {
public:
    std::string name;
    Color color = Color::Rgb(0.8f, 0.8f, 0.8f);
    /// Water surface: animated waves in the vertex stage (visual only), a fresnel sky tint and a
    /// sun glint. `secondaryColor` is the colour of the wave crests and the shallow edge.
    bool water = false;
    /// No sun or shadow: the colour as given (fog still applies).
    bool unlit = false;
    /// Blended with what is behind it by the colour's alpha; drawn after the opaque meshes.
    bool transparent = false;
    Color secondaryColor = Color::Rgb(0.85f, 0.95f, 1.0f);
    /// Wave height in scene units and waves per 10 units (water only).
    float waveHeight = 0.12f;
    float waveDensity = 1.0f;
    /// 0 = matt, 1 = a sharp, bright highlight.
    float shininess = 0.0f;

    /// {"name", "color", "secondaryColor", "water", "unlit", "transparent", "waveHeight",
    ///  "waveDensity", "shininess"}; absent fields keep the defaults.
    static std::shared_ptr<Material> FromFields(const PrefabFields& fields);
    void ReadFields(const PrefabFields& fields);
};

}  // namespace engine
