#pragma once

#include <cstddef>
#include <initializer_list>

namespace engine {

/// One float attribute of an interleaved vertex: `components` floats at `offset` bytes into it.
/// Attribute locations follow the list's order, from 0.
struct GlFloatAttribute {
    int components;
    std::size_t offset;
};

/// Generates a vertex array with a vertex buffer and an index buffer of its own, and points the
/// attributes at the vertex buffer's vertices of `stride` bytes. The vertex array is left bound,
/// with both buffers, so that the caller may upload at once.
void CreateInterleavedVertexArray(unsigned& vertexArray, unsigned& vertexBuffer, unsigned& indexBuffer,
                                  std::size_t stride, std::initializer_list<GlFloatAttribute> attributes);

}  // namespace engine
