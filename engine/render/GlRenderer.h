#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GlMeshCache.h"
#include "engine/render/GlShader.h"
#include "engine/render/GlShadowMap.h"
#include "engine/render/GlTextureCache.h"
#include "engine/render/ShadowQuality.h"
#include "engine/render/Renderer.h"
#include "engine/render/VertexBatch.h"

namespace engine {

class Camera;
class Font;
class MeshRenderer;

/// The OpenGL renderer: OpenGL 3.3 core on the desktop, OpenGL ES 3.0 in the browser, one set of
/// shaders in the dialect the context speaks. Needs a current context. Per frame: the sun's shadow map, the sky gradient, opaque
/// meshes, water and transparent meshes far to near, then particles, lines and world text blended.
class GlRenderer : public Renderer {
public:

    /// One of the renderer's programs, without a version line (GlShader adds the dialect's).
    struct ProgramSource {
        const char* name;
        std::string vertex;
        std::string fragment;
    };
    /// Every program the renderer draws with: mesh, shadow depth, sky, colored.
    static std::vector<ProgramSource> ProgramSources();

    /// Throws std::runtime_error when a shader does not compile or link.
    explicit GlRenderer(GlShader::Dialect dialect = GlShader::Dialect::Desktop330);
    ~GlRenderer() override;

    void DrawScene(int width, int height, double time) override;
    void DrawUi(const std::vector<const UiDrawList*>& lists, int width, int height) override;
    Picture ReadPixels(int width, int height) override;
    void WaitForPictures(bool wait) override { _waitForPictures = wait; }

    /// The font of world text; null draws no world text.
    void SetWorldFont(std::shared_ptr<Font> font) { _worldFont = std::move(font); }
    /// Draw calls of the last DrawScene (meshes and batches).
    int drawCalls() const { return _drawCalls; }

private:
    struct SceneLighting;
    struct MeshItem {
        const MeshRenderer* renderer;
        Mat4 model;
        float distance;
    };
    /// Opaque meshes write depth; blended ones (drawn back to front) do not, except water.
    enum class MeshPass { Opaque, Blended };
    void CollectMeshes(const Vec3& eye);
    Mat4 FitShadowCamera(const Vec3& sunDirection) const;
    void DrawShadowMap(const Mat4& lightViewProjection);
    void DrawSky(const Camera& camera, const SceneLighting& lighting);
    void DrawMeshes(const std::vector<MeshItem>& items, MeshPass pass, const Camera& camera, const SceneLighting& lighting,
                    double time);
    void DrawEffects(const Camera& camera);
    void DrawBatch(const VertexBatch& batch, const Mat4& viewProjection, int mode, const UiTexture* texture, float edge);
    /// Reads, side by side, the files of every picture the lists show that is not in memory.
    void ReadPicturesOf(const std::vector<const UiDrawList*>& lists, int width, int height);
    void UploadBatch(const std::vector<UiVertex>& vertices, const std::vector<uint32_t>& indices);

    std::unique_ptr<GlShader> _meshShader;
    std::unique_ptr<GlShader> _depthShader;
    std::unique_ptr<GlShader> _skyShader;
    std::unique_ptr<GlShader> _coloredShader;
    ShadowQuality _shadowQuality;
    bool _waitForPictures = true;
    std::unique_ptr<GlShadowMap> _shadowMap;
    GlMeshCache _meshes;
    GlTextureCache _textures;
    std::shared_ptr<Font> _worldFont;
    unsigned _emptyVertexArray = 0;
    unsigned _batchVertexArray = 0, _batchVertexBuffer = 0, _batchIndexBuffer = 0;
    std::vector<MeshItem> _opaque;
    std::vector<MeshItem> _blended;
    VertexBatch _particles, _lines, _text, _textOutline;
    uint64_t _frame = 0;
    int _drawCalls = 0;
};

}  // namespace engine
