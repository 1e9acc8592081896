#pragma once
// GLSL sources of the renderer, in the common subset of GLSL 3.30 core and GLSL ES 3.00 (no version
// line: GlShader prepends it). Colours are display colours; lighting is computed in that space.

namespace engine::shaders {

/// Water wave height at a world xz point; shared by the mesh shader's vertex stage.
inline constexpr const char* kWaveFunction = R"(
float WaveHeight(vec2 p, float time, float height, float density) {
    float k = 0.6283 * density;  // one wave per 10 units at density 1
    float h = 0.50 * sin(dot(p, vec2(0.80, 0.60)) * k * 1.0 + time * 1.10)
            + 0.30 * sin(dot(p, vec2(-0.45, 0.89)) * k * 1.9 + time * 1.70)
            + 0.20 * sin(dot(p, vec2(0.97, -0.24)) * k * 3.1 + time * 2.30);
    return h * height;
}
)";

/// The mesh program's stages take their surface from definitions put before them (MeshVariant):
/// WATER (waves in the vertex stage, the water's shading), UNLIT, SPECULAR (the sun's highlight on
/// a shiny surface), SHADOW_TAPS_PER_SIDE (the sun's shadow lookup, absent without it). A driver that
/// runs every branch of a shader for every pixel (a software rasteriser) pays only for the surface
/// it draws. Every mesh but the water is flat-shaded (a normal per face), so its ambient and direct
/// sunlight are the same all over a face: the vertex stage lights it, the fragment stage adds what
/// varies across a face (shadow, highlight, fog). The water's normal comes from its waves, per pixel.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uTime;
uniform float uWaveHeight;
uniform float uWaveDensity;
uniform vec4 uColor;
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;   // the way the light travels, unit
uniform vec3 uSunColor;       // colour × intensity
uniform vec3 uAmbient;
out vec3 vWorld;
out vec4 vColor;              // the surface's colour (uColor × the vertex's)
out vec3 vLightSpace;
#ifdef WATER
out float vWave;
#else
out vec3 vNormal;             // facing the camera
out vec3 vAmbientLight;       // the surface's colour in the ambient light
out vec3 vSunLight;           // the surface's colour in the full sun, its facing counted
#endif
WAVE_FUNCTION
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
#ifdef WATER
    float h = WaveHeight(world.xz, uTime, uWaveHeight, uWaveDensity);
    world.y += h;
    vWave = h / max(uWaveHeight, 0.0001);
#endif
    vWorld = world.xyz;
    vColor = uColor * aColor;
#ifndef WATER
    vec3 n = normalize(uNormalMatrix * aNormal);
    if (dot(n, uCameraPosition - world.xyz) < 0.0) n = -n;
    vNormal = n;
    vAmbientLight = vColor.rgb * uAmbient * mix(0.75, 1.05, n.y * 0.5 + 0.5);
    vSunLight = vColor.rgb * uSunColor * max(dot(n, -uSunDirection), 0.0);
#endif
    vLightSpace = (uLightViewProjection * world).xyz;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec4 vColor;
in vec3 vLightSpace;
#ifdef WATER
in float vWave;
#else
in vec3 vNormal;
in vec3 vAmbientLight;
in vec3 vSunLight;
#endif
out vec4 fragColor;
uniform vec4 uSecondaryColor;
uniform vec3 uSunDirection;   // the way the light travels, unit
uniform vec3 uSunColor;       // colour × intensity
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyTop;
uniform float uShininess;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform sampler2DShadow uShadowMap;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;

// The share of the sun that reaches this point, 0 to 1; `facing` (the cosine towards the sun) sets
// the depth bias. The light's projection is orthographic: no division.
float SunVisibility(float facing) {
#ifdef SHADOW_TAPS_PER_SIDE
    vec3 p = vLightSpace * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = mix(0.0030, 0.0008, clamp(facing, 0.0, 1.0));
    float sum = 0.0;
    // n × n taps a texel apart, each a hardware-filtered 2 × 2 comparison: a soft edge about n
    // texels wide.
    const float spread = float(SHADOW_TAPS_PER_SIDE - 1) * 0.5;
    for (int y = 0; y < SHADOW_TAPS_PER_SIDE; ++y) {
        for (int x = 0; x < SHADOW_TAPS_PER_SIDE; ++x) {
            vec2 offset = (vec2(float(x), float(y)) - spread) * uShadowTexel;
            sum += texture(uShadowMap, vec3(p.xy + offset, p.z - bias));
        }
    }
    return sum / float(SHADOW_TAPS_PER_SIDE * SHADOW_TAPS_PER_SIDE);
#else
    return 1.0;
#endif
}

void main() {
#ifdef UNLIT
    vec3 color = vColor.rgb;
#elif defined(WATER)
    vec4 albedo = vColor;
    vec3 toCamera = normalize(uCameraPosition - vWorld);
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (dot(n, toCamera) < 0.0) n = -n;
    vec3 toSun = -uSunDirection;
    float facing = dot(n, toSun);
    float visibility = SunVisibility(facing);
    float sunLight = max(facing, 0.0) * (1.0 - uShadowStrength * (1.0 - visibility));
    vec3 ambient = uAmbient * mix(0.75, 1.05, n.y * 0.5 + 0.5);
    vec3 halfway = normalize(toSun + toCamera);
    float crest = smoothstep(0.25, 1.0, vWave);
    albedo.rgb = mix(albedo.rgb, uSecondaryColor.rgb, crest * 0.55);
    // Water takes half the sun: its colour is the depth's, and the sky and glints come on top.
    vec3 color = albedo.rgb * (ambient + uSunColor * sunLight * 0.5);
    float grazing = 1.0 - max(dot(n, toCamera), 0.0);
    grazing *= grazing;
    float fresnel = grazing * grazing;
    color = mix(color, mix(uSkyHorizon, uSkyTop, 0.35), fresnel * 0.55);
    color += uSunColor * pow(max(dot(n, halfway), 0.0), 180.0) * 1.4 * visibility;
#else
    float visibility = SunVisibility(dot(vNormal, -uSunDirection));
    vec3 color = vAmbientLight + vSunLight * (1.0 - uShadowStrength * (1.0 - visibility));
#ifdef SPECULAR
    vec3 n = normalize(vNormal);
    vec3 halfway = normalize(normalize(uCameraPosition - vWorld) - uSunDirection);
    color += uSunColor * pow(max(dot(n, halfway), 0.0), mix(8.0, 160.0, uShininess)) * uShininess * visibility;
#endif
#endif
    if (uFog == 1) {
        float f = clamp((length(vWorld - uCameraPosition) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        color = mix(color, uFogColor, f);
    }
    fragColor = vec4(color, vColor.a);
}
)";

inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * (uModel * vec4(aPosition, 1.0)); }
)";

inline constexpr const char* kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

/// A triangle that covers the screen, made from gl_VertexID (the edge smoothing).
inline constexpr const char* kFullScreenVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

/// The sky's triangle over the screen with the view ray through each corner: for a perspective
/// camera the ray (far-plane point minus near-plane point) is linear across the screen, so the
/// fragment stage takes it interpolated instead of unprojecting every pixel.
inline constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 nearPoint = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vDirection = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 vDirection;
out vec4 fragColor;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
void main() {
    vec3 direction = normalize(vDirection);
    float up = max(direction.y, 0.0);
    vec3 color = mix(uSkyHorizon, uSkyTop, pow(up, 0.55));
    float sun = max(dot(direction, -uSunDirection), 0.0);
    color += uSunColor * (pow(sun, 400.0) * 0.8 + pow(sun, 12.0) * 0.12);
    fragColor = vec4(color, 1.0);
}
)";

/// Smooths the scene's stair-stepped edges where the window has no multisampling: each pixel is
/// blended along the edge through it, found from the luma of its four diagonal neighbours (a fast
/// approximate antialiasing pass over the finished scene). Flat areas come back unchanged.
inline constexpr const char* kEdgeSmoothingFragment = R"(
in vec2 vNdc;
out vec4 fragColor;
uniform sampler2D uPicture;  // the scene, linear filtering
uniform vec2 uTexel;         // 1 / the picture's size
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(uPicture, 0) - 1;
    float lumaNW = Luma(texelFetch(uPicture, clamp(at + ivec2(-1, 1), ivec2(0), last), 0).rgb);
    float lumaNE = Luma(texelFetch(uPicture, clamp(at + ivec2(1, 1), ivec2(0), last), 0).rgb);
    float lumaSW = Luma(texelFetch(uPicture, clamp(at + ivec2(-1, -1), ivec2(0), last), 0).rgb);
    float lumaSE = Luma(texelFetch(uPicture, clamp(at + ivec2(1, -1), ivec2(0), last), 0).rgb);
    // Across the edge the luma changes most: the blend runs along it, perpendicular to that.
    vec2 direction = vec2(-((lumaNW + lumaNE) - (lumaSW + lumaSE)), (lumaNW + lumaSW) - (lumaNE + lumaSE));
    float reduce = max((lumaNW + lumaNE + lumaSW + lumaSE) * (0.25 / 8.0), 1.0 / 128.0);
    float scale = 1.0 / (min(abs(direction.x), abs(direction.y)) + reduce);
    direction = clamp(direction * scale, vec2(-8.0), vec2(8.0)) * uTexel;
    vec2 uv = (vec2(at) + 0.5) * uTexel;
    // The narrow blend only: the wider one of the full filter costs two more filtered reads a pixel
    // and, at the window's size, shows no difference on the game's edges.
    fragColor = vec4(0.5 * (texture(uPicture, uv - direction / 6.0).rgb + texture(uPicture, uv + direction / 6.0).rgb), 1.0);
}
)";

/// Lines, particles, world text and the UI: positions, texture coordinates and vertex colours.
inline constexpr const char* kColoredVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kColoredFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform int uMode;          // 0 colour × texel, 1 soft round particle, 2 distance-field text
uniform int uTextured;
uniform sampler2D uTexture;
uniform float uEdge;        // distance-field edge, 0 to 1
void main() {
    if (uMode == 1) {
        vec2 d = vUv * 2.0 - 1.0;
        float r = dot(d, d);
        if (r > 1.0) discard;
        fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.55, 1.0, r)));
    } else if (uMode == 2) {
        float d = texture(uTexture, vUv).r;
        float w = max(fwidth(d) * 0.75, 0.002);
        float coverage = smoothstep(uEdge - w, uEdge + w, d);
        fragColor = vec4(vColor.rgb, vColor.a * coverage);
    } else {
        vec4 texel = uTextured == 1 ? texture(uTexture, vUv) : vec4(1.0);
        fragColor = vColor * texel;
    }
    if (fragColor.a <= 0.002) discard;
}
)";

}  // namespace engine::shaders
