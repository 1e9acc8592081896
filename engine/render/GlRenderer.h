#pragma once
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/render/GlEdgeSmoothing.h"
#include "engine/render/GlMeshBatch.h"
#include "engine/render/GlMeshCache.h"
#include "engine/render/GlShader.h"
#include "engine/render/GlShadowMap.h"
#include "engine/render/GlTextureCache.h"
#include "engine/render/ShadowFit.h"
#include "engine/render/ShadowQuality.h"
#include "engine/render/Renderer.h"
#include "engine/render/VertexBatch.h"
#include "engine/ui/UiTexture.h"

namespace engine {

class Camera;
class Font;
class Mesh;
class MeshRenderer;

/// The OpenGL renderer: OpenGL 3.3 core on the desktop, OpenGL ES 3.0 in the browser, one set of
/// shaders in the dialect the context speaks. Needs a current context. Per frame: the sun's shadow
/// map, opaque meshes near to far, the sky behind them, water and transparent meshes far to near, then
/// particles, lines and world text blended; where the window has no multisampling, the scene's
/// edges are smoothed before the UI is drawn over it.
class GlRenderer : public Renderer {
public:

    /// One of the renderer's programs, without a version line (GlShader adds the dialect's).
    struct ProgramSource {
        std::string name;
        std::string vertex;
        std::string fragment;
    };
    /// A surface the mesh program is built for: bits of kWater, kUnlit, kShadowed, kSpecular. An
    /// unlit surface takes neither shadow nor highlight; the water always has its glints.
    using MeshVariant = unsigned;
    static constexpr MeshVariant kWater = 1, kUnlit = 2, kShadowed = 4, kSpecular = 8, kMeshVariants = 16;
    /// The variant a material is drawn with, shadowed where the shadow map reaches it.
    static MeshVariant MeshVariantOf(bool water, bool unlit, bool shiny, bool shadowed);
    /// The mesh program for `variant`, its shadow lookup taking `quality`'s taps.
    static ProgramSource MeshProgramSource(MeshVariant variant, const ShadowQuality& quality);
    /// Every program the renderer draws with: each mesh variant, shadow depth, sky, colored.
    static std::vector<ProgramSource> ProgramSources(const ShadowQuality& quality = {});

    /// Throws std::runtime_error when a shader does not compile or link.
    explicit GlRenderer(GlShader::Dialect dialect = GlShader::Dialect::Desktop330);
    ~GlRenderer() override;

    void DrawScene(int width, int height, double time) override;
    void DrawUi(const std::vector<const UiDrawList*>& lists, int width, int height) override;
    Picture ReadPixels(int width, int height) override;
    void WaitForPictures(bool wait) override { _waitForPictures = wait; }
    void ReadPictures(const std::vector<const UiDrawList*>& lists, int width, int height) override;
    bool leftOutPictures() const override { return _leftOutPictures; }
    /// Readies the shadow map's program, each mesh variant in each pass it can be drawn in, the
    /// sky, the effects and world-space UI (untextured and as text) and the edge smoothing, the
    /// commonest first: each built if need be and drawn once in its frame state into the window,
    /// as a triangle of no area (clipped to one pixel where the program makes its own triangle).
    bool WarmNext(int width, int height) override;
    bool UploadAhead(const std::vector<const UiTexture*>& pictures) override;

    /// The font of world text; null draws no world text.
    void SetWorldFont(std::shared_ptr<Font> font) { _worldFont = std::move(font); }
    const ShadowQuality& shadowQuality() const { return _shadowQuality; }
    /// The scene's edges are smoothed after it is drawn (the window has no multisampling).
    bool smoothsEdges() const { return _edgeSmoothing != nullptr; }
    /// Draw calls of the last DrawScene (meshes and batches).
    int drawCalls() const { return _drawCalls; }
    const GlTextureCache& textures() const { return _textures; }

private:
    struct SceneLighting;
    struct MeshItem {
        const MeshRenderer* renderer;
        Mat4 model;
        float distance;
        ShadowFit::Box bounds;
        /// Lies where the shadow map reaches, and receives shadows.
        bool shadowed;
    };
    /// Opaque meshes write depth; blended ones (drawn back to front) do not, except water.
    enum class MeshPass { Opaque, Blended };
    /// One draw of the opaque pass: a run of the batch's vertices, or one mesh from its own buffers.
    struct OpaqueDraw {
        MeshVariant variant;
        float shininess;
        /// Null for a run of the batch.
        const MeshItem* item;
        uint32_t first = 0, count = 0;
    };
    /// A program and state that WarmNext readies.
    struct WarmStep {
        enum class Kind { ShadowDepth, Mesh, Sky, Effects, WorldText, EdgeSmoothing } kind;
        MeshVariant variant = 0;
        MeshPass pass = MeshPass::Opaque;
    };
    std::vector<WarmStep> WarmSteps() const;
    /// Whether the frame has drawn with the step's program and state already.
    bool Drawn(const WarmStep& step) const;
    void Warm(const WarmStep& step, int width, int height);
    /// Draws the triangle of no area with the current program and state.
    void DrawWarmTriangle();
    /// The frame state of each pass, shared by the frame and WarmNext.
    void BeginShadowPass();
    void BeginMeshPass(MeshPass pass);
    static unsigned MeshDrawState(MeshPass pass, bool writesDepth);
    /// Binds `texture` to unit 0 for the colored program, or a white picture for untextured draws
    /// (so that their state does not depend on the picture drawn before); false while the picture's
    /// pixels are still in its file and the frame does not wait for them.
    bool BindColoredTexture(const UiTexture* texture, bool waitForPixels);
    void CollectMeshes(const Vec3& eye);
    /// The shadow map over what the camera sees; marks the meshes under it as shadowed.
    ShadowFit FitShadows(const Camera& camera, const Vec3& sunDirection, float distance);
    /// The opaque pass's draws: small meshes gathered into the batch by program and shininess (each
    /// run near to far, runs in the order of their nearest mesh), the rest one by one; the batched
    /// shadow casters under `fit` selected for the shadow map.
    void BatchOpaqueMeshes(const ShadowFit& fit);
    void DrawShadowMap(const ShadowFit& fit);
    void DrawSky(const Camera& camera, const SceneLighting& lighting);
    /// The variant's program, built the first time it is asked for.
    GlShader& MeshShader(MeshVariant variant);
    void SetMeshFrameUniforms(GlShader& shader) const;
    void DrawMeshes(const std::vector<MeshItem>& items, MeshPass pass);
    /// One mesh from its own buffers; `current` is the program in use, updated.
    void DrawMesh(const MeshItem& item, MeshPass pass, GlShader*& current);
    void DrawOpaqueMeshes();
    /// Uses the variant's program, its frame uniforms set once a frame.
    GlShader& UseMeshShader(MeshVariant variant, GlShader*& current);
    void DrawEffects(const Camera& camera);
    void DrawBatch(const VertexBatch& batch, const Mat4& viewProjection, int mode, const UiTexture* texture, float edge);
    void UploadBatch(const std::vector<UiVertex>& vertices, const std::vector<uint32_t>& indices);
    /// Makes a draw call, counted in the frame's costs as a first draw when `program` has not
    /// drawn with `state` (bits that tell the rasteriser's variants apart) before.
    template <typename DrawCall>
    void TimedDraw(unsigned program, unsigned state, const DrawCall& draw);

    GlShader::Dialect _dialect;
    std::unique_ptr<GlShader> _meshShaders[kMeshVariants];
    /// The frame whose scene uniforms each mesh program holds.
    uint64_t _meshUniformsFrame[kMeshVariants] = {};
    /// This frame's scene uniforms, set on each mesh program as it is first used.
    struct MeshFrameUniforms {
        Mat4 viewProjection{1.0f}, lightViewProjection{1.0f};
        Vec3 cameraPosition{0.0f};
        const SceneLighting* lighting = nullptr;
        float time = 0.0f;
    } _meshFrame;
    std::unique_ptr<GlShader> _depthShader;
    std::unique_ptr<GlShader> _skyShader;
    std::unique_ptr<GlShader> _coloredShader;
    ShadowQuality _shadowQuality;
    bool _waitForPictures = true;
    bool _leftOutPictures = false;  // by the last DrawUi
    std::unique_ptr<GlShadowMap> _shadowMap;
    /// Where the window has no multisampling.
    std::unique_ptr<GlEdgeSmoothing> _edgeSmoothing;
    GlMeshCache _meshes;
    GlTextureCache _textures;
    std::shared_ptr<Font> _worldFont;
    unsigned _emptyVertexArray = 0;
    unsigned _batchVertexArray = 0, _batchVertexBuffer = 0, _batchIndexBuffer = 0;
    std::unique_ptr<GlMeshBatch> _batch;
    std::vector<OpaqueDraw> _opaqueDraws;
    std::vector<MeshItem> _opaque;
    std::vector<MeshItem> _blended;
    VertexBatch _particles, _lines, _text, _textOutline;
    uint64_t _frame = 0;
    int _drawCalls = 0;
    /// Program and state pairs that have drawn (TimedDraw).
    std::unordered_set<uint64_t> _drawnStates;
    std::vector<WarmStep> _warmSteps;
    size_t _warmed = 0;
    /// The edge smoothing has copied and drawn once (at the first frame that waits for pictures,
    /// or in its turn of the warm-up).
    bool _edgeSmoothingWarmed = false;
    /// A triangle of no area, for the mesh programs' warm-up draws.
    std::shared_ptr<Mesh> _warmMesh;
    /// One white texel: the picture of untextured draws.
    UiTexture _white;
};

}  // namespace engine
