/*
 * Keeps an uploaded copy of each mesh asked for and renews it when the mesh's version differs from
 * the stored one. Get finds or makes the entry, lets Upload fill it and stamps it with the frame;
 * Evict frees entries whose stamp is too old. Release deletes an entry's GL names, so the
 * destructor needs the context current.
 */
#include "engine/render/GlMeshCache.h"

#include "engine/render/GlApi.h"

#include <vector>

#include "engine/render/GlInterleavedVertexArray.h"
#include "engine/scene/Mesh.h"

namespace engine {

namespace {

struct PackedVertex {
    float position[3];
    float normal[3];
    float color[4];
};

}  // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [id, gpu] : _meshes) Release(gpu);
}

const GlMeshCache::GpuMesh& GlMeshCache::Get(const Mesh& mesh, uint64_t frame) {
    GpuMesh& gpu = _meshes[mesh.id()];
    if (gpu.version != mesh.version()) {
        if (!_costs) {
            Upload(mesh, gpu);
        } else {
            RenderCosts::Timer timer(_costs->meshUploads);
            Upload(mesh, gpu);
            ++_costs->meshesUploaded;
        }
    }
    gpu.lastUsedFrame = frame;
    // The reference holds until the entry is evicted: an unordered_map does not move its elements
    // when it grows.
    return gpu;
}

void GlMeshCache::Evict(uint64_t frame) {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        // Adding on the right avoids an unsigned subtraction that could wrap. A mesh last used in
        // frame 10 stays through frame 130 and goes in frame 131.
        if (frame > it->second.lastUsedFrame + kEvictAfterFrames) {
            Release(it->second);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
}

void GlMeshCache::Upload(const Mesh& mesh, GpuMesh& gpu) {
    if (!gpu.vertexArray) {
        CreateInterleavedVertexArray(gpu.vertexArray, gpu.vertexBuffer, gpu.indexBuffer, sizeof(PackedVertex),
                                     {{3, offsetof(PackedVertex, position)}, {3, offsetof(PackedVertex, normal)},
                                      {4, offsetof(PackedVertex, color)}});
    }
    const auto& positions = mesh.vertices();
    const auto& normals = mesh.normals();
    const auto& colors = mesh.colors();
    std::vector<PackedVertex> packed(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        const Vec3 n = i < normals.size() ? normals[i] : Vec3(0.0f, 1.0f, 0.0f);
        const Color c = i < colors.size() ? colors[i] : Color{};
        packed[i] = {{positions[i].x, positions[i].y, positions[i].z}, {n.x, n.y, n.z}, {c.r, c.g, c.b, c.a}};
    }
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(PackedVertex)), packed.data(), GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(uint32_t)),
                 mesh.indices().data(), GL_DYNAMIC_DRAW);
    // Unbinding keeps a later index buffer binding from changing this mesh's vertex array.
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(mesh.indices().size());
    gpu.version = mesh.version();
}

void GlMeshCache::Release(GpuMesh& gpu) {
    // An entry that was never uploaded has no names to delete.
    if (!gpu.vertexArray) return;
    glDeleteVertexArrays(1, &gpu.vertexArray);
    glDeleteBuffers(1, &gpu.vertexBuffer);
    glDeleteBuffers(1, &gpu.indexBuffer);
    gpu = {};
}

}  // namespace engine
