#pragma once
#include <memory>
#include <tuple>

#include "engine/core/Component.h"
#include "engine/scene/Material.h"
#include "engine/scene/MeshFilter.h"

namespace engine {

class PrefabFields;

/// Draws its object's MeshFilter mesh with a material. Copies of the object share the material
/// until one asks for its own through material(), so one piece can flash white alone.
class MeshRenderer : public Component {
public:
    using Requires = std::tuple<MeshFilter>;

    MeshRenderer() : _material(std::make_shared<Material>()) {}
    MeshRenderer(const MeshRenderer& other);
    ~MeshRenderer() override;

    bool castShadows = true;
    bool receiveShadows = true;

    /// The material shared with other renderers; never null.
    const std::shared_ptr<Material>& sharedMaterial() const { return _material; }
    /// Shares `material` (null: a default one); this renderer no longer has its own copy.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// This object's own material: the first call copies the shared one.
    Material& material();
    bool hasOwnMaterial() const { return _ownsMaterial; }

    /// Prefab: {"material": {Material fields}} or the material fields directly, plus
    /// "castShadows" and "receiveShadows".
    void ReadFields(const PrefabFields& fields);

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Material> _material;
    bool _ownsMaterial = false;
};

}  // namespace engine
