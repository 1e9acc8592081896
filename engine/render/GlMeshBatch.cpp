/*
 * Gathers small meshes into one stream of world-space vertices, so that a range of it can be drawn
 * without per-mesh uniforms. A frame runs Clear, then Add and Select, then Upload, then Bind and
 * the draws. Add expands the indices into separate corners, so Draw needs no index buffer; the
 * index buffer holds the selection, which points into the same vertices.
 */
#include "engine/render/GlMeshBatch.h"

#include "engine/render/GlApi.h"

#include <cstddef>

#include "engine/render/GlInterleavedVertexArray.h"
#include "engine/scene/Mesh.h"

namespace engine {

GlMeshBatch::GlMeshBatch() {
    CreateInterleavedVertexArray(_vertexArray, _vertexBuffer, _indexBuffer, sizeof(Vertex),
                                 {{3, offsetof(Vertex, position)}, {3, offsetof(Vertex, normal)}, {4, offsetof(Vertex, color)}});
    glBindVertexArray(0);
}

GlMeshBatch::~GlMeshBatch() {
    glDeleteVertexArrays(1, &_vertexArray);
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteBuffers(1, &_indexBuffer);
}

bool GlMeshBatch::Takes(const Mesh& mesh) { return mesh.vertexCount() <= kMaxMeshVertices; }

void GlMeshBatch::Clear() {
    _vertices.clear();
    _selection.clear();
}

uint32_t GlMeshBatch::Add(const Mesh& mesh, const Mat4& model, const Color& tint) {
    const auto first = vertexCount();
    // The inverse transpose keeps normals square to their surface when the model scales its axes
    // unevenly.
    const Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(model)));
    const auto& positions = mesh.vertices();
    const auto& normals = mesh.normals();
    const auto& colors = mesh.colors();
    for (const uint32_t index : mesh.indices()) {
        const Vec3 p = Vec3(model * Vec4(positions[index], 1.0f));
        const Vec3 n = normalMatrix * (index < normals.size() ? normals[index] : Vec3(0.0f, 1.0f, 0.0f));
        const Color c = index < colors.size() ? colors[index] : Color{};
        _vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}});
    }
    return first;
}

void GlMeshBatch::Select(uint32_t first, uint32_t count) {
    // Select(36, 3) appends 36, 37 and 38, so ranges that lie apart still go out in one indexed
    // draw.
    for (uint32_t i = 0; i < count; ++i) _selection.push_back(first + i);
}

void GlMeshBatch::Upload() {
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)), _vertices.data(), GL_STREAM_DRAW);
    // The index buffer belongs to the vertex array bound above and needs no binding of its own.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_selection.size() * sizeof(uint32_t)), _selection.data(),
                 GL_STREAM_DRAW);
}

void GlMeshBatch::Bind() const { glBindVertexArray(_vertexArray); }

void GlMeshBatch::Draw(uint32_t first, uint32_t count) const {
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
}

void GlMeshBatch::DrawSelection() const {
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_selection.size()), GL_UNSIGNED_INT, nullptr);
}

}  // namespace engine
