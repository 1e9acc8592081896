#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Mesh;

/// Small meshes of one frame in world space, their colours tinted, in one vertex buffer: meshes that
/// share a program and its per-draw uniforms are drawn with one call. A software rasteriser pays for
/// each draw call on the drawing thread (uniforms, state validation, the vertex stage's set-up) far
/// more than for a few dozen vertices; the meshes of a harbour have 24 to a few hundred each.
/// Vertex layout as GlMeshCache's: location 0 position, 1 normal, 2 colour. Needs a current context.
class GlMeshBatch {
public:
    /// Meshes with more vertices are drawn from their own buffers: their vertex stage stays on the
    /// driver instead of being redone here every frame.
    static constexpr size_t kMaxMeshVertices = 1024;

    GlMeshBatch();
    ~GlMeshBatch();
    GlMeshBatch(const GlMeshBatch&) = delete;
    GlMeshBatch& operator=(const GlMeshBatch&) = delete;

    static bool Takes(const Mesh& mesh);
    /// Starts a frame: no vertices, no selection.
    void Clear();
    /// Appends every triangle corner of `mesh` placed by `model` (its normals turned with it, not
    /// normalised), each colour multiplied by `tint`; returns the first appended vertex.
    uint32_t Add(const Mesh& mesh, const Mat4& model, const Color& tint);
    /// Adds `count` vertices from `first` to the selection, drawn by DrawSelection (the shadow casters).
    void Select(uint32_t first, uint32_t count);
    uint32_t vertexCount() const { return static_cast<uint32_t>(_vertices.size()); }
    /// Hands the vertices and the selection to GL; before the draws of the frame.
    void Upload();
    /// Binds the batch's vertex array.
    void Bind() const;
    /// Triangles of `count` vertices from `first` (bound).
    void Draw(uint32_t first, uint32_t count) const;
    bool HasSelection() const { return !_selection.empty(); }
    /// Every selected vertex range in one call (bound; some selected).
    void DrawSelection() const;

private:
    struct Vertex {
        float position[3];
        float normal[3];
        float color[4];
    };
    std::vector<Vertex> _vertices;
    std::vector<uint32_t> _selection;
    unsigned _vertexArray = 0, _vertexBuffer = 0, _indexBuffer = 0;
};

}  // namespace engine
