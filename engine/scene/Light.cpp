/*
 * Lists each light with the scene while it is enabled, so that main() can pick one without walking
 * the objects. Prefab data overwrites the settings, while the direction comes from the object's
 * transform and not from a field.
 */
#include "engine/scene/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/PrefabFields.h"
#include "engine/scene/SceneList.h"

namespace engine {

Light* Light::main() {
    const auto& lights = SceneList<Light>::All();
    // Backwards, so the light nearest the end of the list wins; one on an asset object is passed
    // over.
    for (auto light = lights.rbegin(); light != lights.rend(); ++light)
        if (!(*light)->gameObject()->isAsset()) return *light;
    return nullptr;
}

Vec3 Light::direction() const { return transform().forward(); }

void Light::ReadFields(const PrefabFields& fields) {
    color = fields.Color("color", color);
    intensity = fields.Float("intensity", intensity);
    ambientColor = fields.Color("ambientColor", ambientColor);
    shadows = fields.Bool("shadows", shadows);
    shadowStrength = fields.Float("shadowStrength", shadowStrength);
    shadowDistance = fields.Float("shadowDistance", shadowDistance);
    fog = fields.Bool("fog", fog);
    fogColor = fields.Color("fogColor", fogColor);
    fogStart = fields.Float("fogStart", fogStart);
    fogEnd = fields.Float("fogEnd", fogEnd);
    sky = fields.Bool("sky", sky);
    skyTopColor = fields.Color("skyTopColor", skyTopColor);
    skyHorizonColor = fields.Color("skyHorizonColor", skyHorizonColor);
}

void Light::OnEnable() { SceneList<Light>::Add(this); }
void Light::OnDisable() { SceneList<Light>::Remove(this); }
// Covers a light destroyed while still listed, which would leave main() a dangling pointer.
Light::~Light() { SceneList<Light>::Remove(this); }

}  // namespace engine
