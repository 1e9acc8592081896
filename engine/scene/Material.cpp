/*
 * Fills a material from prefab data, either a new shared one or one that already exists.
 */
#include "engine/scene/Material.h"

#include "engine/core/PrefabFields.h"

namespace engine {

std::shared_ptr<Material> Material::FromFields(const PrefabFields& fields) {
    auto material = std::make_shared<Material>();
    material->ReadFields(fields);
    return material;
}

void Material::ReadFields(const PrefabFields& fields) {
    // The current value is each read's fallback, so reading into a material already set up changes
    // just the fields that are present.
    name = fields.String("name", name);
    color = fields.Color("color", color);
    secondaryColor = fields.Color("secondaryColor", secondaryColor);
    water = fields.Bool("water", water);
    unlit = fields.Bool("unlit", unlit);
    transparent = fields.Bool("transparent", transparent);
    waveHeight = fields.Float("waveHeight", waveHeight);
    waveDensity = fields.Float("waveDensity", waveDensity);
    shininess = fields.Float("shininess", shininess);
}

}  // namespace engine
