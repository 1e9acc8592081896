/*
 * Records in a new vertex array how an interleaved buffer feeds consecutive shader inputs, leaving
 * both buffers without data.
 */
#include "engine/render/GlInterleavedVertexArray.h"

#include "engine/render/GlApi.h"

namespace engine {

void CreateInterleavedVertexArray(unsigned& vertexArray, unsigned& vertexBuffer, unsigned& indexBuffer,
                                  std::size_t stride, std::initializer_list<GlFloatAttribute> attributes) {
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // The vertex array remembers this binding, so it must be bound first; glVertexAttribPointer
    // likewise records the array buffer bound at the time.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    GLuint location = 0;
    for (const GlFloatAttribute& attribute : attributes) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, attribute.components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                              reinterpret_cast<void*>(attribute.offset));
        ++location;
    }
}

}  // namespace engine
