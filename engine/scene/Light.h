#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PrefabFields;

/// The scene's sun: a directional light shining along its object's +z, and the scene-wide
/// lighting settings that go with it (ambient light, distance fog and, when `sky` is set, the sky
/// gradient in place of the camera's). The renderer uses the enabled light of an active object that
/// was enabled last (a port's own sun outshines the level's default one); with none, a default sun
/// from above-front.
class Light : public Component {
public:
    Color color = Color::Hex(0xFFF1DC);
    float intensity = 1.0f;
    /// Added to every lit surface (sky light), multiplied with the surface colour.
    Color ambientColor = Color::Hex(0x8A9AB5);
    bool shadows = true;
    /// 0 = no darkening in shadow, 1 = only the ambient light remains.
    float shadowStrength = 0.6f;
    /// Shadows are drawn up to this many scene units in front of the camera; beyond, surfaces are lit
    /// as if nothing stood in the sun.
    float shadowDistance = 60.0f;

    /// Linear distance fog between `fogStart` and `fogEnd` scene units from the camera.
    bool fog = true;
    Color fogColor = Color::Hex(0xD8EEF7);
    float fogStart = 40.0f;
    float fogEnd = 160.0f;

    /// The place's own sky: with `sky`, these replace the camera's sky colours.
    bool sky = false;
    Color skyTopColor = Color::Hex(0x4A9FE0);
    Color skyHorizonColor = Color::Hex(0xD8EEF7);

    /// The enabled light of an active object that was enabled last, or null.
    static Light* main();
    /// World direction the light travels (its object's forward).
    Vec3 direction() const;

    void ReadFields(const PrefabFields& fields);
    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;
};

}  // namespace engine
