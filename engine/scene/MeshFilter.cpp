/*
 * Switches a mesh between shared and private through _ownsMesh: mesh() clones once and sets it,
 * SetSharedMesh clears it.
 */
#include "engine/scene/MeshFilter.h"

#include "engine/core/PrefabFields.h"

namespace engine {

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    _mesh = std::move(mesh);
    _ownsMesh = false;
}

Mesh& MeshFilter::mesh() {
    if (!_ownsMesh) {
        _mesh = _mesh ? std::make_shared<Mesh>(*_mesh) : std::make_shared<Mesh>();
        _ownsMesh = true;
    }
    return *_mesh;
}

void MeshFilter::ReadFields(const PrefabFields& fields) {
    // With neither key present, the current mesh and its ownership stay as they are.
    if (fields.Has("mesh"))
        SetSharedMesh(Mesh::FromFields(PrefabFields(fields.Raw("mesh"))));
    else if (fields.Has("shape"))
        SetSharedMesh(Mesh::FromFields(fields));
}

}  // namespace engine
