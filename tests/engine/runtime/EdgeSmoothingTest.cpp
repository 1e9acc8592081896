/*
 * Checks on a real GL context that the smoothing pass softens a stair-stepped edge and leaves flat
 * areas alone, and that the renderer turns it on just where the window has no multisampling. The
 * fixture opens a window for each test, and drawing and reading back both use that window's
 * framebuffer without presenting it. Apply changes the picture in place, so the hard edge has to
 * be read before it runs.
 */
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "engine/render/GlEdgeSmoothing.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/ShadowQuality.h"
#include "engine/window/Window.h"

using namespace engine;

namespace {

constexpr int kSide = 64;

/// A window of kSide² pixels with a white triangle over black below the diagonal from its
/// bottom-left to its top-right corner: a hard stair-stepped edge.
class EdgeSmoothing : public ::testing::Test {
protected:
    void SetUp() override {
        WindowOptions options;
        options.width = kSide;
        options.height = kSide;
        options.resizable = false;
        std::string error;
        window = Window::Open(options, &error);
        if (!window) GTEST_SKIP() << "no window: " << error;
        // The size asked for is in points. On a dense display the framebuffer would be larger than
        // kSide, and the reads and counts below would cover only a part of it.
        if (window->pixelWidth() != kSide || window->pixelHeight() != kSide) GTEST_SKIP() << "a high-density display";
        glGenVertexArrays(1, &vertexArray);
    }
    void TearDown() override {
        // GoogleTest calls TearDown after a skipped SetUp too, when there may be no window and so
        // no context to call GL on. If the skip came after opening, the name is still 0, which GL
        // ignores.
        if (window) glDeleteVertexArrays(1, &vertexArray);
    }

    // The corners come from gl_VertexID, so no vertex buffer is needed, but a core profile still
    // wants a vertex array bound to draw.
    void DrawHardEdge() {
        static const char* vertex = R"(
void main() {
    vec2 corners[3] = vec2[3](vec2(-1.0, -1.0), vec2(1.0, 1.0), vec2(1.0, -1.0));
    gl_Position = vec4(corners[gl_VertexID], 0.0, 1.0);
})";
        static const char* fragment = "out vec4 color;\nvoid main() { color = vec4(1.0); }\n";
        GlShader white("white", vertex, fragment, Window::shaderDialect());
        glViewport(0, 0, kSide, kSide);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        white.Use();
        glBindVertexArray(vertexArray);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    /// Grey levels of the framebuffer's red channel, bottom row first.
    std::vector<uint8_t> Red() {
        std::vector<uint8_t> rgba(kSide * kSide * 4);
        // Rows come without padding, so pixel i starts at byte i * 4.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSide, kSide, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        std::vector<uint8_t> red(kSide * kSide);
        for (size_t i = 0; i < red.size(); ++i) red[i] = rgba[i * 4];
        return red;
    }

    // Owns the GL context; it goes with the fixture, after TearDown has deleted the vertex array.
    std::unique_ptr<Window> window;
    unsigned vertexArray = 0;
};

}  // namespace

TEST_F(EdgeSmoothing, ASoftwareRasteriserGetsAWindowWithoutMultisampling) {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!ShadowQuality::IsSoftwareRenderer(renderer ? renderer : "")) GTEST_SKIP() << "a GPU: " << renderer;
    GLint samples = -1;
    glGetIntegerv(GL_SAMPLES, &samples);
    EXPECT_EQ(samples, 0);
}

TEST_F(EdgeSmoothing, TheEdgeTakesInBetweenGreysAndFlatAreasKeepTheirColour) {
    DrawHardEdge();
    const std::vector<uint8_t> hard = Red();
    GlEdgeSmoothing smoothing(Window::shaderDialect());
    smoothing.Apply(kSide, kSide, vertexArray);
    // GL holds an error until it is asked for, so this also catches one left by DrawHardEdge.
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const std::vector<uint8_t> smooth = Red();

    // Each comparison adds 0 or 1. Values up to 8 or from 247 count as black or white, which
    // leaves room for rounding. The band left out of changedAway is five pixels wide in a row, x -
    // y from -2 to 2.
    int hardGreys = 0, smoothGreys = 0, changedAway = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const size_t i = static_cast<size_t>(y) * kSide + x;
            hardGreys += hard[i] > 8 && hard[i] < 247;
            smoothGreys += smooth[i] > 8 && smooth[i] < 247;
            // Two pixels or more from the diagonal, nothing changes.
            if (std::abs(x - y) > 2) changedAway += hard[i] != smooth[i];
        }
    }
    EXPECT_EQ(hardGreys, 0) << "the edge was not drawn hard";
    // The diagonal crosses 64 rows, so more than 32 greys means that over half as many pixels as
    // rows were softened.
    EXPECT_GT(smoothGreys, kSide / 2) << "the edge was left stair-stepped";
    EXPECT_EQ(changedAway, 0);
    // Below the diagonal white, above it black, as before.
    EXPECT_EQ(smooth[static_cast<size_t>(5) * kSide + 50], 255);
    EXPECT_EQ(smooth[static_cast<size_t>(50) * kSide + 5], 0);
}

TEST_F(EdgeSmoothing, TheRendererSmoothsOnlyWhereTheWindowHasNoMultisampling) {
    GLint samples = -1;
    glGetIntegerv(GL_SAMPLES, &samples);
    GlRenderer renderer(Window::shaderDialect());
    // Holds for either kind of window, so this test needs no skip for a GPU.
    EXPECT_EQ(renderer.smoothsEdges(), samples == 0);
}
