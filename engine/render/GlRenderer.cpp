/*
 * Draws a frame in two halves: DrawScene renders shadows, meshes, sky and effects for the main
 * camera, and DrawUi lays the user interface's draw lists over them. DrawScene sorts the renderers
 * into opaque and blended lists, fits the shadows, batches small opaque meshes and then issues the
 * passes in an order that depth and blending depend on. WarmNext and UploadAhead prepare programs
 * and pictures before a frame needs them. These paths share GL state, so what a pass restores
 * matters to the next.
 */
#include "engine/render/GlRenderer.h"

#include "engine/render/GlApi.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/GlInterleavedVertexArray.h"
#include "engine/render/ShaderSources.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Light.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/PictureLoader.h"

namespace engine {

// One frame's light, sky and fog. These values hold when the scene has no main light, apart from
// the sky colours, which come from the camera or from a light that has a sky.
struct GlRenderer::SceneLighting {
    Vec3 sunDirection = glm::normalize(Vec3(-0.35f, -0.8f, 0.5f));
    Vec3 sunColor{1.0f, 0.95f, 0.86f};
    Vec3 ambient{0.54f, 0.6f, 0.71f};
    bool shadows = true;
    float shadowStrength = 0.6f;
    float shadowDistance = 60.0f;
    bool fog = false;
    Vec3 fogColor{0.85f, 0.93f, 0.97f};
    Vec2 fogRange{40.0f, 160.0f};
    Vec3 skyTop{0.29f, 0.62f, 0.88f};
    Vec3 skyHorizon{0.85f, 0.93f, 0.97f};
};

namespace {

/// Whether any quad of a screen list's command reaches the visible part of the window (its clip
/// rectangle, when clipped): pictures scrolled away or clipped off are neither drawn nor read.
bool ShowsOnScreen(const UiDrawList& list, const UiDrawCommand& command, int width, int height) {
    Rect visible = Rect::FromMinMax(Vec2(0.0f), Vec2(static_cast<float>(width), static_cast<float>(height)));
    if (command.clipped) visible = visible.Intersect(command.clipRect);
    if (visible.size.x <= 0.0f || visible.size.y <= 0.0f) return false;
    // The box starts inside out, so that the first vertex sets both corners. Positions count as
    // window pixels here, so the test suits screen lists only.
    Vec2 lo(1e30f), hi(-1e30f);
    for (uint32_t i = command.firstIndex; i < command.firstIndex + command.indexCount; ++i) {
        const Vec3& at = list.vertices[list.indices[i]].position;
        lo = glm::min(lo, Vec2(at));
        hi = glm::max(hi, Vec2(at));
    }
    return visible.Overlaps(Rect::FromMinMax(lo, hi));
}

/// Pictures are drawn at the scale of the screen canvas they are on, their rasters made for a
/// scale of 1: half rasters serve when every screen canvas of the frame is drawn at half its
/// reference size or less (a 540 × 960 window for a 1080 × 1920 canvas). No screen canvas: no
/// answer, the choice stays.
std::optional<bool> HalfRastersServe(const std::vector<const UiDrawList*>& lists) {
    // The margin lets a scale that rounds to just above one half still count. Canvases at 0.5 and
    // 0.75 give false: one that needs full rasters decides for the frame.
    constexpr float kHalf = 0.5f + 1e-4f;
    std::optional<bool> serve;
    for (const UiDrawList* list : lists) {
        if (!list || !list->screenSpace || !list->canvas) continue;
        serve = serve.value_or(true) && list->canvas->scaleFactor() <= kHalf;
    }
    return serve;
}

Vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// Puts the wave function into the vertex shader's text at the marker. The marker must be there:
// without it find returns npos and replace throws std::out_of_range.
std::string MeshVertexSource() {
    std::string source = shaders::kMeshVertex;
    const std::string marker = "WAVE_FUNCTION";
    source.replace(source.find(marker), marker.size(), shaders::kWaveFunction);
    return source;
}

std::string MeshVariantName(GlRenderer::MeshVariant variant) {
    std::string name = variant & GlRenderer::kUnlit ? "unlit " : variant & GlRenderer::kShadowed ? "shadowed " : "";
    if (variant & GlRenderer::kSpecular) name += "shiny ";
    return name + (variant & GlRenderer::kWater ? "water" : "mesh");
}

bool IsDrawable(const Component& component) {
    const GameObject* object = component.gameObject();
    return object && !object->isAsset() && object->activeInHierarchy();
}

/// The distance-field edge the UI toolkit's font atlas is written with.
constexpr float kTextEdge = static_cast<float>(Font::kSdfEdgeValue) / 255.0f;
constexpr float kOutlineEdge = 0.30f;

/// Bits of a draw's state beside its picture's channels (1 or 4), for telling first draws apart.
constexpr unsigned kUiDepthTested = 8, kBatchState = 16;

}  // namespace

// Reduces a material's flags to a variant with a program of its own, so that equal programs are
// not built twice. Unlit drops shadows and highlights, and water drops the highlight flag: unlit,
// shiny and shadowed gives kUnlit, while shiny water in shadow gives kWater | kShadowed. Batching
// and drawing both choose through here, and so must agree.
GlRenderer::MeshVariant GlRenderer::MeshVariantOf(bool water, bool unlit, bool shiny, bool shadowed) {
    if (unlit) return kUnlit | (water ? kWater : 0);
    return (water ? kWater : 0) | (shadowed ? kShadowed : 0) | (shiny && !water ? kSpecular : 0);
}

// The same defines go before both stages, so that the two agree on the variant. The tap count is
// part of the text, so a program built for one shadow quality does not serve another.
GlRenderer::ProgramSource GlRenderer::MeshProgramSource(MeshVariant variant, const ShadowQuality& quality) {
    std::string defines;
    if (variant & kWater) defines += "#define WATER\n";
    if (variant & kUnlit) defines += "#define UNLIT\n";
    if ((variant & kSpecular) && !(variant & kUnlit)) defines += "#define SPECULAR\n";
    if ((variant & kShadowed) && !(variant & kUnlit))
        defines += "#define SHADOW_TAPS_PER_SIDE " + std::to_string(quality.tapsPerSide) + "\n";
    return {MeshVariantName(variant), defines + MeshVertexSource(), defines + shaders::kMeshFragment};
}

// Lists the sources without a GL call. A flag combination is kept when MeshVariantOf returns it
// unchanged: kUnlit | kShadowed comes back as kUnlit and is skipped. The fixed programs repeat the
// names and sources used in the constructor and in GlEdgeSmoothing, so they must change together.
std::vector<GlRenderer::ProgramSource> GlRenderer::ProgramSources(const ShadowQuality& quality) {
    std::vector<ProgramSource> programs;
    for (MeshVariant variant = 0; variant < kMeshVariants; ++variant)
        if (MeshVariantOf(variant & kWater, variant & kUnlit, variant & kSpecular, variant & kShadowed) == variant)
            programs.push_back(MeshProgramSource(variant, quality));
    programs.push_back({"shadow depth", shaders::kDepthVertex, shaders::kDepthFragment});
    programs.push_back({"sky", shaders::kSkyVertex, shaders::kSkyFragment});
    programs.push_back({"colored", shaders::kColoredVertex, shaders::kColoredFragment});
    programs.push_back({"edge smoothing", shaders::kFullScreenVertex, shaders::kEdgeSmoothingFragment});
    return programs;
}

// Needs a current context with the window's framebuffer bound, as it asks GL for the sample count.
// The shadow quality comes first, because the shadow map takes its size from it. Mesh programs are
// left to MeshShader.
GlRenderer::GlRenderer(GlShader::Dialect dialect) : _dialect(dialect), _meshes(_costs), _textures(_costs) {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    _shadowQuality = ShadowQuality::ForRenderer(renderer ? renderer : "");
    _depthShader = std::make_unique<GlShader>("shadow depth", shaders::kDepthVertex, shaders::kDepthFragment, dialect);
    _skyShader = std::make_unique<GlShader>("sky", shaders::kSkyVertex, shaders::kSkyFragment, dialect);
    _coloredShader = std::make_unique<GlShader>("colored", shaders::kColoredVertex, shaders::kColoredFragment, dialect);
    _shadowMap = std::make_unique<GlShadowMap>(_shadowQuality.mapSize);
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    // A multisampled framebuffer has its edges smoothed by GL already; a null _edgeSmoothing makes
    // the later steps skip the pass.
    if (samples == 0) _edgeSmoothing = std::make_unique<GlEdgeSmoothing>(dialect);
    _batch = std::make_unique<GlMeshBatch>();
    glGenVertexArrays(1, &_emptyVertexArray);
    CreateInterleavedVertexArray(_batchVertexArray, _batchVertexBuffer, _batchIndexBuffer, sizeof(UiVertex),
                                 {{3, offsetof(UiVertex, position)}, {2, offsetof(UiVertex, uv)}, {4, offsetof(UiVertex, color)}});
    glBindVertexArray(0);
    _white.name = "white";
    _white.width = _white.height = 1;
    _white.pixels.assign(4, 255);
    BindColoredTexture(nullptr, true);
    // All three corners lie at one point, so the triangle covers no pixel: drawing it exercises a
    // program and its state and leaves the picture alone.
    _warmMesh = std::make_shared<Mesh>();
    _warmMesh->SetGeometry(std::vector<Vec3>(3, Vec3(0.0f)), {0, 1, 2}, std::vector<Vec3>(3, Vec3(0.0f, 1.0f, 0.0f)));
}

GlRenderer::~GlRenderer() {
    glDeleteVertexArrays(1, &_emptyVertexArray);
    glDeleteVertexArrays(1, &_batchVertexArray);
    glDeleteBuffers(1, &_batchVertexBuffer);
    glDeleteBuffers(1, &_batchIndexBuffer);
}

// Times a draw the first time its program meets its state, when a driver may still have work to do
// for the pair. The key holds the program in the upper 32 bits and the state below, so program 5
// with state 3 differs from program 3 with state 5. The program and buffers must be bound already.
template <typename DrawCall>
void GlRenderer::TimedDraw(unsigned program, unsigned state, const DrawCall& draw) {
    if (!_drawnStates.insert(static_cast<uint64_t>(program) << 32 | state).second) {
        draw();
        return;
    }
    double ms = 0.0;
    {
        RenderCosts::Timer timer(ms);
        draw();
    }
    _costs.firstDraws += ms;
    _costs.longestFirstDraw = std::max(_costs.longestFirstDraw, ms);
    ++_costs.firstDrawCount;
}

void GlRenderer::DrawScene(int width, int height, double time) {
    ++_frame;
    _drawCalls = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // glClear obeys the scissor box and the depth mask, so a leftover of either would keep part of
    // the old picture or its depth.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const Camera* camera = Camera::main();
    if (!camera) {
        glClearColor(0.2f, 0.2f, 0.22f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    SceneLighting lighting;
    lighting.skyTop = Rgb(camera->skyTopColor);
    lighting.skyHorizon = Rgb(camera->skyHorizonColor);
    if (const Light* sun = Light::main()) {
        lighting.sunDirection = glm::normalize(sun->direction());
        lighting.sunColor = Rgb(sun->color) * sun->intensity;
        lighting.ambient = Rgb(sun->ambientColor);
        lighting.shadows = sun->shadows;
        lighting.shadowStrength = sun->shadowStrength;
        lighting.shadowDistance = sun->shadowDistance;
        lighting.fog = sun->fog;
        lighting.fogColor = Rgb(sun->fogColor);
        lighting.fogRange = {sun->fogStart, sun->fogEnd};
        if (sun->sky) {
            lighting.skyTop = Rgb(sun->skyTopColor);
            lighting.skyHorizon = Rgb(sun->skyHorizonColor);
        }
    }

    CollectMeshes(camera->transform().position());
    Mat4 lightViewProjection(1.0f);
    // Without shadows the items keep shadowed = false from CollectMeshes, so variants without
    // shadow lookups are chosen. Batching comes after the fit, because it groups by a variant that
    // includes shadowed, and before the shadow map, which draws the batch's selected casters.
    const ShadowFit fit = lighting.shadows ? FitShadows(*camera, lighting.sunDirection, lighting.shadowDistance) : ShadowFit{};
    BatchOpaqueMeshes(fit);
    if (!fit.empty()) {
        lightViewProjection = fit.lightViewProjection();
        RenderCosts::Timer timer(_costs.shadowMap);
        DrawShadowMap(fit);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
    }
    const Color& background = camera->backgroundColor;
    glClearColor(background.r, background.g, background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    _meshFrame.viewProjection = camera->viewProjectionMatrix();
    _meshFrame.lightViewProjection = lightViewProjection;
    _meshFrame.cameraPosition = camera->transform().position();
    // Points at a local of this call: mesh programs may take their frame uniforms only until the
    // pointer is cleared after the blended pass.
    _meshFrame.lighting = &lighting;
    // Waves loop smoothly; keep the phase small so single precision stays exact.
    _meshFrame.time = static_cast<float>(std::fmod(time, 3600.0));
    BeginMeshPass(MeshPass::Opaque);
    DrawOpaqueMeshes();
    // The sky lies at the far plane behind everything: drawn after the opaque meshes, it shades
    // only the pixels they left.
    if (camera->drawSky) DrawSky(*camera, lighting);
    BeginMeshPass(MeshPass::Blended);
    DrawMeshes(_blended, MeshPass::Blended);
    _meshFrame.lighting = nullptr;
    DrawEffects(*camera);
    glDisable(GL_BLEND);
    if (_edgeSmoothing) {
        TimedDraw(_edgeSmoothing->program(), 0, [&] { _edgeSmoothing->Apply(width, height, _emptyVertexArray); });
        _edgeSmoothingWarmed = true;
    }
    // Comes last, when this frame's draws have stamped the meshes they used.
    _meshes.Evict(_frame);
}

// Builds both draw lists anew from the drawable renderers with a non-empty mesh. The items point
// at the scene's renderers, so they serve this frame only. Their shadowed flag starts false and is
// decided by FitShadows.
void GlRenderer::CollectMeshes(const Vec3& eye) {
    _opaque.clear();
    _blended.clear();
    for (const MeshRenderer* renderer : SceneList<MeshRenderer>::All()) {
        if (!IsDrawable(*renderer)) continue;
        const MeshFilter* filter = renderer->GetComponent<MeshFilter>();
        if (!filter || !filter->sharedMesh() || filter->sharedMesh()->indices().empty()) continue;
        const Mat4 model = renderer->transform().localToWorldMatrix();
        const Material& material = *renderer->sharedMaterial();
        // An alpha just below 1 already moves an item to the blended list: it then casts no
        // shadow, is not batched and, unless it is water, writes no depth.
        const bool blended = material.transparent || material.water || material.color.a < 1.0f;
        const Vec3 centre = Vec3(model * Vec4(filter->sharedMesh()->bounds().center(), 1.0f));
        // Water goes first among the blended surfaces (it lies under everything floating on it).
        const float distance = material.water ? 1e30f : glm::length(centre - eye);
        const Bounds& bounds = filter->sharedMesh()->bounds();
        (blended ? _blended : _opaque).push_back({renderer, model, distance, ShadowFit::BoxOf(bounds.min, bounds.max, model), false});
    }
    // Opaque near to far, so that the depth test spares the shading of what they hide; blended
    // far to near, so that they cover what lies behind them.
    std::stable_sort(_opaque.begin(), _opaque.end(), [](const MeshItem& a, const MeshItem& b) { return a.distance < b.distance; });
    std::sort(_blended.begin(), _blended.end(), [](const MeshItem& a, const MeshItem& b) { return a.distance > b.distance; });
}

// Fits the light's view to the camera's volume up to the given distance, then marks the items that
// can receive a shadow. Receivers come from both lists but casters from the opaque one alone, so
// blended surfaces can be shaded yet throw no shadow. The marks choose the kShadowed variant
// later, and unmarked items are spared the shadow lookups.
ShadowFit GlRenderer::FitShadows(const Camera& camera, const Vec3& sunDirection, float distance) {
    std::vector<ShadowFit::Box> receivers, casters;
    auto receives = [](const MeshItem& item) {
        return item.renderer->receiveShadows && !item.renderer->sharedMaterial()->unlit;
    };
    for (const std::vector<MeshItem>* items : {&_opaque, &_blended})
        for (const MeshItem& item : *items)
            if (receives(item)) receivers.push_back(item.bounds);
    for (const MeshItem& item : _opaque)
        if (item.renderer->castShadows) casters.push_back(item.bounds);
    const ShadowFit fit = ShadowFit::Fit(sunDirection, ShadowFit::CornersOf(camera.projectionMatrix(), camera.viewMatrix(), distance),
                                         receivers, casters);
    for (std::vector<MeshItem>* items : {&_opaque, &_blended})
        for (MeshItem& item : *items) item.shadowed = receives(item) && fit.Receives(item.bounds);
    return fit;
}

// DrawShadowMap and the warm-up both start here, so they meet the same state.
// GL_POLYGON_OFFSET_FILL must be turned off afterwards, or later passes would have their depths
// shifted too.
void GlRenderer::BeginShadowPass() {
    _shadowMap->BeginDraw();
    _depthShader->Use();
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Moves the stored depths slightly away from the light, more on slopes, so that rounding does
    // not make a lit surface shadow itself.
    glPolygonOffset(1.5f, 2.0f);
}

// Sets what a pass's meshes have in common. The depth mask is left to the draws, since it differs
// between blended items. Unit 1 must match the value given to uShadowMap.
void GlRenderer::BeginMeshPass(MeshPass pass) {
    _shadowMap->BindTexture(1);
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal matters to the sky: it lies at the cleared depth of 1 and a strict comparison
    // would reject it.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    if (pass == MeshPass::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Gives 2 for opaque draws, 3 for blended water and 1 for other blended meshes. Drawn looks up the
// same numbers.
unsigned GlRenderer::MeshDrawState(MeshPass pass, bool writesDepth) {
    return (pass == MeshPass::Blended ? 1u : 0u) | (writesDepth ? 2u : 0u);
}

// Draws the casters in two parts: the batch's selection in one call, then the larger meshes one by
// one. Batched vertices are in world space already and need the identity as uModel; the loop
// replaces it for each of its meshes.
void GlRenderer::DrawShadowMap(const ShadowFit& fit) {
    BeginShadowPass();
    _depthShader->Set("uLightViewProjection", fit.lightViewProjection());
    _depthShader->Set("uModel", Mat4(1.0f));
    _batch->Bind();
    if (_batch->HasSelection()) {
        TimedDraw(_depthShader->program(), 0, [&] { _batch->DrawSelection(); });
        ++_drawCalls;
    }
    for (const OpaqueDraw& draw : _opaqueDraws) {
        if (!draw.item) continue;
        const MeshItem& item = *draw.item;
        if (!item.renderer->castShadows || !fit.Covers(item.bounds)) continue;
        const auto& gpu = _meshes.Get(*item.renderer->GetComponent<MeshFilter>()->sharedMesh(), _frame);
        _depthShader->Set("uModel", item.model);
        glBindVertexArray(gpu.vertexArray);
        TimedDraw(_depthShader->program(), 0, [&] { glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr); });
        ++_drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Groups small opaque meshes by variant and shininess, which cannot vary within one draw. The
// first loop only assigns items to runs, since a run's vertices must lie together while its
// members may be scattered in _opaque; the second appends them. For near-to-far items A (small), B
// (large) and C (small, like A) the draws become A with C, then B: a group stands at the place of
// its nearest member.
void GlRenderer::BatchOpaqueMeshes(const ShadowFit& fit) {
    _opaqueDraws.clear();
    _batch->Clear();
    std::vector<std::vector<const MeshItem*>> runs;  // the members of each batched draw
    for (const MeshItem& item : _opaque) {
        const Material& material = *item.renderer->sharedMaterial();
        const MeshVariant variant = MeshVariantOf(material.water, material.unlit, material.shininess > 0.0f, item.shadowed);
        const Mesh& mesh = *item.renderer->GetComponent<MeshFilter>()->sharedMesh();
        if (!GlMeshBatch::Takes(mesh)) {
            _opaqueDraws.push_back({variant, material.shininess, &item});
            // An empty run keeps runs and _opaqueDraws at the same index; the large mesh adds no
            // vertices below.
            runs.emplace_back();
            continue;
        }
        size_t run = 0;
        while (run < _opaqueDraws.size() && (_opaqueDraws[run].item || _opaqueDraws[run].variant != variant ||
                                             _opaqueDraws[run].shininess != material.shininess))
            ++run;
        if (run == _opaqueDraws.size()) {
            _opaqueDraws.push_back({variant, material.shininess, nullptr});
            runs.emplace_back();
        }
        runs[run].push_back(&item);
    }
    for (size_t run = 0; run < runs.size(); ++run) {
        OpaqueDraw& draw = _opaqueDraws[run];
        // Runs of 36 and 24 corners get first 0, count 36 and first 36, count 24.
        draw.first = _batch->vertexCount();
        for (const MeshItem* item : runs[run]) {
            const Mesh& mesh = *item->renderer->GetComponent<MeshFilter>()->sharedMesh();
            // The material's colour goes into the vertices, so meshes of different colours can
            // share a draw that sets uColor to white.
            const uint32_t first = _batch->Add(mesh, item->model, item->renderer->sharedMaterial()->color);
            if (item->renderer->castShadows && fit.Covers(item->bounds)) _batch->Select(first, _batch->vertexCount() - first);
        }
        draw.count = _batch->vertexCount() - draw.first;
    }
    _batch->Upload();
}

// Draws one triangle whose corners come from the vertex shader, hence the empty vertex array: core
// OpenGL refuses to draw with none bound. It relies on the depth comparison set by BeginMeshPass,
// writes no depth itself and turns the writes on again.
void GlRenderer::DrawSky(const Camera& camera, const SceneLighting& lighting) {
    _skyShader->Use();
    _skyShader->Set("uInverseViewProjection", glm::inverse(camera.viewProjectionMatrix()));
    _skyShader->Set("uSkyTop", lighting.skyTop);
    _skyShader->Set("uSkyHorizon", lighting.skyHorizon);
    _skyShader->Set("uSunDirection", lighting.sunDirection);
    _skyShader->Set("uSunColor", lighting.sunColor);
    glDepthMask(GL_FALSE);
    glBindVertexArray(_emptyVertexArray);
    TimedDraw(_skyShader->program(), 0, [] { glDrawArrays(GL_TRIANGLES, 0, 3); });
    glDepthMask(GL_TRUE);
    ++_drawCalls;
}

// Builds a variant's program when it is first asked for and keeps it. If the warm-up has not been
// here before, the build falls within a frame.
GlShader& GlRenderer::MeshShader(MeshVariant variant) {
    std::unique_ptr<GlShader>& shader = _meshShaders[variant];
    if (!shader) {
        const ProgramSource source = MeshProgramSource(variant, _shadowQuality);
        RenderCosts::Timer timer(_costs.programBuilds);
        shader = std::make_unique<GlShader>(source.name, source.vertex, source.fragment, _dialect);
        ++_costs.programsBuilt;
    }
    return *shader;
}

// The shader must be in use, and _meshFrame.lighting must be set, which holds only during
// DrawScene's mesh passes.
void GlRenderer::SetMeshFrameUniforms(GlShader& shader) const {
    const SceneLighting& lighting = *_meshFrame.lighting;
    shader.Set("uViewProjection", _meshFrame.viewProjection);
    shader.Set("uLightViewProjection", _meshFrame.lightViewProjection);
    shader.Set("uShadowMap", 1);
    shader.Set("uCameraPosition", _meshFrame.cameraPosition);
    shader.Set("uSunDirection", lighting.sunDirection);
    shader.Set("uSunColor", lighting.sunColor);
    shader.Set("uAmbient", lighting.ambient);
    shader.Set("uSkyTop", lighting.skyTop);
    shader.Set("uSkyHorizon", lighting.skyHorizon);
    shader.Set("uShadowStrength", lighting.shadowStrength);
    shader.Set("uShadowTexel", Vec2(1.0f / static_cast<float>(_shadowMap->size())));
    shader.Set("uFog", lighting.fog ? 1 : 0);
    shader.Set("uFogColor", lighting.fogColor);
    shader.Set("uFogRange", lighting.fogRange);
    shader.Set("uTime", _meshFrame.time);
}

// Switches program only when the variant changes and sets its frame uniforms once a frame.
// Uniforms stay with their program, so a variant met in the opaque pass is ready in the blended
// one. Pass current as null when something else may have changed the program, as each pass does at
// its start.
GlShader& GlRenderer::UseMeshShader(MeshVariant variant, GlShader*& current) {
    GlShader& shader = MeshShader(variant);
    if (&shader == current) return shader;
    shader.Use();
    if (_meshUniformsFrame[variant] != _frame) {
        SetMeshFrameUniforms(shader);
        _meshUniformsFrame[variant] = _frame;
    }
    current = &shader;
    return shader;
}

void GlRenderer::DrawOpaqueMeshes() {
    GlShader* current = nullptr;
    for (const OpaqueDraw& draw : _opaqueDraws) {
        if (draw.item) {
            DrawMesh(*draw.item, MeshPass::Opaque, current);
            continue;
        }
        GlShader& shader = UseMeshShader(draw.variant, current);
        // The batch's vertices are placed and tinted already.
        shader.Set("uModel", Mat4(1.0f));
        shader.Set("uNormalMatrix", Mat3(1.0f));
        shader.Set("uColor", Color{1.0f, 1.0f, 1.0f, 1.0f});
        shader.Set("uShininess", draw.shininess);
        // Bound again for each batch, because DrawMesh may have bound another vertex array since.
        _batch->Bind();
        TimedDraw(shader.program(), MeshDrawState(MeshPass::Opaque, true), [&] { _batch->Draw(draw.first, draw.count); });
        ++_drawCalls;
    }
}

void GlRenderer::DrawMeshes(const std::vector<MeshItem>& items, MeshPass pass) {
    GlShader* current = nullptr;
    for (const MeshItem& item : items) DrawMesh(item, pass, current);
    // DrawMesh leaves the depth mask as its last item needed it.
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawMesh(const MeshItem& item, MeshPass pass, GlShader*& current) {
    const Material& material = *item.renderer->sharedMaterial();
    const MeshVariant variant = MeshVariantOf(material.water, material.unlit, material.shininess > 0.0f, item.shadowed);
    GlShader& shader = UseMeshShader(variant, current);
    // Water writes depth so that effects behind it stay hidden; other blended surfaces do not.
    const bool writesDepth = pass == MeshPass::Opaque || material.water;
    glDepthMask(writesDepth ? GL_TRUE : GL_FALSE);
    // Get may upload, and an upload leaves no vertex array bound, so the mesh's own is bound after
    // it.
    const auto& gpu = _meshes.Get(*item.renderer->GetComponent<MeshFilter>()->sharedMesh(), _frame);
    shader.Set("uModel", item.model);
    // For a scale of (2, 1, 1) this scales normals by (0.5, 1, 1), which keeps them square to the
    // stretched surface.
    shader.Set("uNormalMatrix", glm::transpose(glm::inverse(Mat3(item.model))));
    shader.Set("uColor", material.color);
    shader.Set("uSecondaryColor", material.secondaryColor);
    shader.Set("uWaveHeight", material.waveHeight);
    shader.Set("uWaveDensity", material.waveDensity);
    shader.Set("uShininess", material.shininess);
    glBindVertexArray(gpu.vertexArray);
    TimedDraw(shader.program(), MeshDrawState(pass, writesDepth),
              [&] { glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr); });
    ++_drawCalls;
}

// Rebuilds particles, lines and world texts as triangles in world space and draws them over the
// scene. It relies on the blending and depth test left by BeginMeshPass(Blended), so solid meshes
// and water still hide what lies behind them.
void GlRenderer::DrawEffects(const Camera& camera) {
    const Vec3 eye = camera.transform().position();
    const Vec3 right = camera.transform().right();
    const Vec3 up = camera.transform().up();
    _particles.Clear();
    for (const ParticleSystem* system : SceneList<ParticleSystem>::All()) {
        if (!IsDrawable(*system)) continue;
        for (const auto& particle : system->particles())
            _particles.AddBillboard(particle.position, system->SizeOf(particle), system->ColorOf(particle), right, up);
    }
    _lines.Clear();
    for (const LineRenderer* line : SceneList<LineRenderer>::All()) {
        if (!IsDrawable(*line)) continue;
        _lines.AddLine(line->WorldPosition(0), line->WorldPosition(1), line->startColor, line->endColor, line->startWidth,
                       line->endWidth, eye);
    }
    _text.Clear();
    _textOutline.Clear();
    if (_worldFont) {
        for (const TextMesh* text : SceneList<TextMesh>::All()) {
            if (!IsDrawable(*text) || text->text.empty()) continue;
            // A characterSize of 0.5 at a vertical scale of 2 gives 1; the other axes do not
            // count.
            const float capHeight = text->characterSize * text->transform().lossyScale().y;
            const int alignment = text->alignment == TextMesh::Alignment::Left ? -1 : text->alignment == TextMesh::Alignment::Center ? 0 : 1;
            const Vec3 anchor = text->transform().position();
            if (text->outline)
                _textOutline.AddText(*_worldFont, text->text, anchor, capHeight, alignment, Color{0.1f, 0.12f, 0.2f, text->color.a * 0.85f},
                                     right, up);
            _text.AddText(*_worldFont, text->text, anchor, capHeight, alignment, text->color, right, up);
        }
    }
    const Mat4 viewProjection = camera.viewProjectionMatrix();
    // With depth writes off, overlapping effects do not cut each other out and the later draw lies
    // on top, which is why outlines go before texts.
    glDepthMask(GL_FALSE);
    DrawBatch(_particles, viewProjection, 1, nullptr, 0.0f);
    DrawBatch(_lines, viewProjection, 0, nullptr, 0.0f);
    if (_worldFont) {
        DrawBatch(_textOutline, viewProjection, 2, &_worldFont->atlas(), kOutlineEdge);
        DrawBatch(_text, viewProjection, 2, &_worldFont->atlas(), kTextEdge);
    }
    glDepthMask(GL_TRUE);
}

// Replaces the contents of the buffers that effects and UI share, so a draw must be issued before
// the next upload. The vertex array comes first, because the index buffer binding is part of it,
// and stays bound for the draw.
void GlRenderer::UploadBatch(const std::vector<UiVertex>& vertices, const std::vector<uint32_t>& indices) {
    glBindVertexArray(_batchVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _batchVertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _batchIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(), GL_STREAM_DRAW);
}

void GlRenderer::DrawBatch(const VertexBatch& batch, const Mat4& viewProjection, int mode, const UiTexture* texture, float edge) {
    if (batch.empty()) return;
    _coloredShader->Use();
    _coloredShader->Set("uViewProjection", viewProjection);
    _coloredShader->Set("uMode", mode);
    _coloredShader->Set("uEdge", edge);
    _coloredShader->Set("uTexture", 0);
    _coloredShader->Set("uTextured", texture ? 1 : 0);
    if (!BindColoredTexture(texture, true)) return;
    UploadBatch(batch.vertices, batch.indices);
    TimedDraw(_coloredShader->program(), kBatchState | (texture ? static_cast<unsigned>(texture->channels) : 0u),
              [&] { glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indices.size()), GL_UNSIGNED_INT, nullptr); });
    ++_drawCalls;
}

// Draws the lists in the order given. Screen lists use window pixels with the origin at the bottom
// left; world lists use the camera and are skipped without one. A picture that cannot be bound yet
// is left out and noted in _leftOutPictures.
void GlRenderer::DrawUi(const std::vector<const UiDrawList*>& lists, int width, int height) {
    const Camera* camera = Camera::main();
    const Mat4 screen = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    // The scene may not have been drawn this frame (an opaque menu covers it): set the target here too.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    _textures.EvictGone();
    _leftOutPictures = false;
    if (const std::optional<bool> half = HalfRastersServe(lists)) _textures.UseHalfRasters(*half);
    if (_waitForPictures) ReadPictures(lists, width, height);
    _coloredShader->Use();
    _coloredShader->Set("uTexture", 0);
    for (const UiDrawList* list : lists) {
        if (!list || list->indices.empty()) continue;
        if (!list->screenSpace && !camera) continue;
        if (list->screenSpace || list->drawOnTop) glDisable(GL_DEPTH_TEST);
        else glEnable(GL_DEPTH_TEST);
        _coloredShader->Set("uViewProjection", list->screenSpace ? screen : camera->viewProjectionMatrix());
        UploadBatch(list->vertices, list->indices);
        for (const UiDrawCommand& command : list->commands) {
            if (command.indexCount == 0) continue;
            // Tested before the texture is bound, since binding can start a load or an upload.
            if (list->screenSpace && !ShowsOnScreen(*list, command, width, height)) continue;
            const bool text = command.shader == UiShader::DistanceField;
            _coloredShader->Set("uMode", text ? 2 : 0);
            _coloredShader->Set("uEdge", kTextEdge);
            _coloredShader->Set("uTextured", command.texture ? 1 : 0);
            if (!BindColoredTexture(command.texture, _waitForPictures)) {
                _leftOutPictures = true;
                continue;
            }
            if (command.clipped && list->screenSpace) {
                // glScissor takes whole pixels and rejects negative sizes. Fractions are cut: a
                // left edge of 10.7 and a width of 99.9 become 10 and 99.
                glEnable(GL_SCISSOR_TEST);
                glScissor(static_cast<GLint>(command.clipRect.min.x), static_cast<GLint>(command.clipRect.min.y),
                          static_cast<GLsizei>(std::max(0.0f, command.clipRect.size.x)),
                          static_cast<GLsizei>(std::max(0.0f, command.clipRect.size.y)));
            } else {
                // Without this, the box of a clipped command would still apply to the next.
                glDisable(GL_SCISSOR_TEST);
            }
            // A depth-tested picture of four channels gives 8 | 4 = 12, an untextured screen
            // command 0.
            const unsigned state = (list->screenSpace || list->drawOnTop ? 0u : kUiDepthTested) |
                                   (command.texture ? static_cast<unsigned>(command.texture->channels) : 0u);
            TimedDraw(_coloredShader->program(), state, [&] {
                // The last argument is an offset in bytes: firstIndex 6 starts at byte 24.
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(static_cast<uintptr_t>(command.firstIndex) * sizeof(uint32_t)));
            });
            ++_drawCalls;
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

// Loads the files that the frame's pictures still need and waits for them. It uses DrawUi's
// visibility test, so a picture scrolled away holds nothing up, and lists a picture shared by
// several commands once.
void GlRenderer::ReadPictures(const std::vector<const UiDrawList*>& lists, int width, int height) {
    if (const std::optional<bool> half = HalfRastersServe(lists)) _textures.UseHalfRasters(*half);
    std::vector<UiTexture*> files;
    for (const UiDrawList* list : lists) {
        if (!list) continue;
        for (const UiDrawCommand& command : list->commands) {
            if (!command.texture || !_textures.NeedsFile(*command.texture)) continue;
            if (list->screenSpace && !ShowsOnScreen(*list, command, width, height)) continue;
            auto* texture = const_cast<UiTexture*>(command.texture);
            if (std::find(files.begin(), files.end(), texture) == files.end()) files.push_back(texture);
        }
    }
    for (UiTexture* texture : files) PictureLoader::Shared().Forget(*texture);
    // The frame's thread waits for the files: the edge smoothing's first copy, the longest step of
    // the warm-up by far, is made meanwhile.
    PictureLoader::LoadNow(files, [&] {
        if (!_edgeSmoothing || _edgeSmoothingWarmed) return;
        _edgeSmoothing->Warm(width, height, _emptyVertexArray);
        _edgeSmoothingWarmed = true;
    });
}

// Null binds the white texel, so that an untextured draw has a valid texture too. On false the
// caller must leave the draw out.
bool GlRenderer::BindColoredTexture(const UiTexture* texture, bool waitForPixels) {
    return _textures.Bind(texture ? *texture : _white, waitForPixels);
}

// Water gets steps in the blended pass only, as CollectMeshes does not list it as opaque; the
// other variants get both. The optional steps depend on what exists now: a font set after the list
// is made gets none.
std::vector<GlRenderer::WarmStep> GlRenderer::WarmSteps() const {
    using Kind = WarmStep::Kind;
    std::vector<MeshVariant> water, other;
    for (MeshVariant variant = 0; variant < kMeshVariants; ++variant)
        if (MeshVariantOf(variant & kWater, variant & kUnlit, variant & kSpecular, variant & kShadowed) == variant)
            (variant & kWater ? water : other).push_back(variant);
    // What every level draws first; blended solids and the world-space UI are rarer.
    std::vector<WarmStep> steps{{Kind::ShadowDepth}};
    for (MeshVariant variant : other) steps.push_back({Kind::Mesh, variant, MeshPass::Opaque});
    steps.push_back({Kind::Sky});
    for (MeshVariant variant : water) steps.push_back({Kind::Mesh, variant, MeshPass::Blended});
    steps.push_back({Kind::Effects});
    if (_edgeSmoothing) steps.push_back({Kind::EdgeSmoothing});
    // World text and the world-space UI's text draw in one state.
    if (_worldFont) steps.push_back({Kind::WorldText});
    for (MeshVariant variant : other) steps.push_back({Kind::Mesh, variant, MeshPass::Blended});
    return steps;
}

// Tells whether a real frame has already drawn what the step would warm. TimedDraw records the
// pairs; Warm does not, so finished steps are tracked by _warmed. Effects and world text have no
// test here, and a variant not yet built counts as not drawn.
bool GlRenderer::Drawn(const WarmStep& step) const {
    auto drawn = [&](const GlShader* shader, unsigned state) {
        return shader && _drawnStates.contains(static_cast<uint64_t>(shader->program()) << 32 | state);
    };
    switch (step.kind) {
    case WarmStep::Kind::ShadowDepth: return drawn(_depthShader.get(), 0);
    case WarmStep::Kind::Mesh:
        return drawn(_meshShaders[step.variant].get(), MeshDrawState(step.pass, step.pass == MeshPass::Opaque || (step.variant & kWater)));
    case WarmStep::Kind::Sky: return drawn(_skyShader.get(), 0);
    case WarmStep::Kind::EdgeSmoothing: return _edgeSmoothingWarmed;
    default: return false;
    }
}

// Warms at most one step a call and returns whether some are left, so the work can be spread out.
// Steps already drawn are passed over: if steps 0 and 1 were, the first call warms step 2 and
// leaves _warmed at 3.
bool GlRenderer::WarmNext(int width, int height) {
    // Made at the first call: the world font is set after the renderer is made.
    if (_warmSteps.empty()) _warmSteps = WarmSteps();
    while (_warmed < _warmSteps.size()) {
        const WarmStep& step = _warmSteps[_warmed];
        if (Drawn(step)) {
            ++_warmed;
            continue;
        }
        // The world text's atlas is uploaded in a call of its own: a frame that uploads compiles nothing.
        if (step.kind == WarmStep::Kind::WorldText && !_textures.Current(_worldFont->atlas())) {
            BindColoredTexture(&_worldFont->atlas(), true);
            // _warmed stays, so that a later call does the drawing once the atlas is current.
            break;
        }
        Warm(step, width, height);
        ++_warmed;
        ++_costs.warmedUp;
        break;
    }
    // Back to what a frame begins with.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return _warmed < _warmSteps.size();
}

// Uploads at most one picture and returns whether to call again. With A current, B loaded and C
// not uploaded, the call skips A, uploads B and returns true at C. A picture still loading does
// not hold up those after it.
bool GlRenderer::UploadAhead(const std::vector<const UiTexture*>& pictures) {
    bool uploaded = false, left = false;
    for (const UiTexture* picture : pictures) {
        if (_textures.Current(*picture)) continue;
        // One a call: a large picture takes milliseconds.
        if (uploaded) return true;
        // A picture still in its file is asked of the loader's thread, and uploaded by a later call.
        uploaded = _textures.Bind(*picture, false);
        left |= !uploaded;
    }
    return left;
}

void GlRenderer::DrawWarmTriangle() {
    const GlMeshCache::GpuMesh& gpu = _meshes.Get(*_warmMesh, _frame);
    glBindVertexArray(gpu.vertexArray);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
}

// Makes one tiny draw with the program and state of a real frame, so that the driver can prepare
// them now. It shares the Begin functions with the frames, so changes there reach the warm-up too.
// WarmNext puts the state back.
void GlRenderer::Warm(const WarmStep& step, int width, int height) {
    using Kind = WarmStep::Kind;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    // A program that makes its own full-window triangle touches one pixel of a picture the next
    // drawn frame covers again.
    auto onePixel = [] {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
    };
    // The effects' state, which the world-space UI shares.
    auto colored = [&](const UiTexture* texture) {
        BeginMeshPass(MeshPass::Blended);
        glDepthMask(GL_FALSE);
        _coloredShader->Use();
        _coloredShader->Set("uTexture", 0);
        if (!BindColoredTexture(texture, true)) return;
        // Three equal vertices make a triangle without area, so no pixel changes.
        UploadBatch(std::vector<UiVertex>(3), {0, 1, 2});
        glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
    };
    switch (step.kind) {
    case Kind::ShadowDepth:
        BeginShadowPass();
        DrawWarmTriangle();
        break;
    case Kind::Mesh: {
        GlShader& shader = MeshShader(step.variant);
        BeginMeshPass(step.pass);
        shader.Use();
        // Must name the unit BeginMeshPass binds the map to. The frame's other uniforms can stay
        // unset, as the triangle covers no pixel.
        shader.Set("uShadowMap", 1);
        glDepthMask(step.pass == MeshPass::Opaque || (step.variant & kWater) ? GL_TRUE : GL_FALSE);
        DrawWarmTriangle();
        break;
    }
    case Kind::Sky:
        BeginMeshPass(MeshPass::Opaque);
        _skyShader->Use();
        glDepthMask(GL_FALSE);
        onePixel();
        glBindVertexArray(_emptyVertexArray);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        break;
    case Kind::Effects: colored(nullptr); break;
    case Kind::WorldText: colored(&_worldFont->atlas()); break;
    case Kind::EdgeSmoothing:
        _edgeSmoothing->Warm(width, height, _emptyVertexArray);
        _edgeSmoothingWarmed = true;
        break;
    }
}

// Reads the bound framebuffer into a picture whose first row is the top. GL's rows start at the
// bottom, so they are copied in reverse: at 2 × 3 pixels a row has 8 bytes, and output row 0 comes
// from byte 16. glReadPixels waits for pending drawing, which stalls a running frame.
Picture GlRenderer::ReadPixels(int width, int height) {
    Picture image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    std::vector<uint8_t> bottomUp(image.pixels.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.data() + static_cast<size_t>(height - 1 - y) * row, row, image.pixels.data() + y * row);
    // The window's alpha is not part of the picture.
    for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}

}  // namespace engine
