#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/render/RenderCosts.h"

namespace engine {

class Mesh;

/// GPU copies of meshes, keyed by Mesh::id() and re-uploaded when Mesh::version() changes. A mesh
/// not drawn for `kEvictAfterFrames` frames is dropped (its object may be gone).
class GlMeshCache {
public:
    struct GpuMesh {
        unsigned vertexArray = 0;
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        int indexCount = 0;
        uint64_t version = 0;
        uint64_t lastUsedFrame = 0;
    };
    static constexpr uint64_t kEvictAfterFrames = 120;

    GlMeshCache() = default;
    /// Counts the time and number of its uploads in `costs`.
    explicit GlMeshCache(RenderCosts& costs) : _costs(&costs) {}
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    /// Vertex layout: location 0 position, 1 normal, 2 colour (white when the mesh has none).
    const GpuMesh& Get(const Mesh& mesh, uint64_t frame);
    /// Drops meshes unused for a while; once per frame.
    void Evict(uint64_t frame);
    size_t size() const { return _meshes.size(); }

private:
    void Upload(const Mesh& mesh, GpuMesh& gpu);
    static void Release(GpuMesh& gpu);
    std::unordered_map<uint64_t, GpuMesh> _meshes;
    RenderCosts* _costs = nullptr;
};

}  // namespace engine
