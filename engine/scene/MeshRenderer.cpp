/*
 * Keeps a renderer's material, shared or private, and its membership in the list of enabled
 * renderers. Every path that sets _material leaves it non-null, which lets material() and
 * ReadFields copy it without a check.
 */
#include "engine/scene/MeshRenderer.h"

#include "engine/core/PrefabFields.h"
#include "engine/scene/SceneList.h"

namespace engine {

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other),
      castShadows(other.castShadows),
      receiveShadows(other.receiveShadows),
      _material(other._material) {}

MeshRenderer::~MeshRenderer() { SceneList<MeshRenderer>::Remove(this); }

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    _material = material ? std::move(material) : std::make_shared<Material>();
    _ownsMaterial = false;
}

Material& MeshRenderer::material() {
    if (!_ownsMaterial) {
        _material = std::make_shared<Material>(*_material);
        _ownsMaterial = true;
    }
    return *_material;
}

void MeshRenderer::ReadFields(const PrefabFields& fields) {
    castShadows = fields.Bool("castShadows", castShadows);
    receiveShadows = fields.Bool("receiveShadows", receiveShadows);
    // Reading into a copy leaves other holders of the old material unchanged; SetSharedMaterial
    // then marks the new one shared, so a later material() call clones it again.
    auto material = std::make_shared<Material>(*_material);
    if (fields.Has("material"))
        material->ReadFields(PrefabFields(fields.Raw("material")));
    else
        material->ReadFields(fields);
    SetSharedMaterial(std::move(material));
}

void MeshRenderer::OnEnable() { SceneList<MeshRenderer>::Add(this); }
void MeshRenderer::OnDisable() { SceneList<MeshRenderer>::Remove(this); }

}  // namespace engine
