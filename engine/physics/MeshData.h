#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// Geometry a mesh collider is made of: positions in the object's local space and, for a
/// triangle mesh, three indices per triangle. A convex collider uses the positions only.
struct MeshData {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
};

}  // namespace engine
