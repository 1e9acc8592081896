#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/scene/Mesh.h"

namespace engine {

class PrefabFields;

/// Holds the mesh an object draws. Copies of the object share the mesh until one of them asks for
/// its own through mesh() (the soft body rewrites its own vertices that way).
class MeshFilter : public Component {
public:
    MeshFilter() = default;
    MeshFilter(const MeshFilter& other) : Component(other), _mesh(other._mesh) {}

    /// The shared mesh; may be null.
    const std::shared_ptr<Mesh>& sharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    /// This object's own mesh: the first call copies the shared one (none: an empty mesh).
    Mesh& mesh();

    /// Prefab: {"mesh": {"shape": ...}} (see Mesh::FromFields), or the shape fields directly.
    void ReadFields(const PrefabFields& fields);

private:
    std::shared_ptr<Mesh> _mesh;
    bool _ownsMesh = false;
};

}  // namespace engine
