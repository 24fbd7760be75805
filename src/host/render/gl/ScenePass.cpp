#include "host/render/gl/ScenePass.h"

#include <cstddef>
#include <string>

#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "host/Log.h"

namespace mm::render {
namespace {

constexpr GLuint InstanceAttribute = 3;  // four columns of the model matrix (3..6), then the colour (7)
constexpr GLuint ColorAttribute = 7;
// The sky is a grid over the screen with its colour worked out per corner.
constexpr int SkyColumns = 16;
constexpr int SkyRows = 12;
// Objects larger than this (bounding radius, world units) get the lamps per pixel: floors, walls, counters.
constexpr float PerPixelLampRadius = 1.0f;
// Fog is left out of batches that end nearer than where it shows: the shader mixes in d^2 rho^2 / (1 + d^2
// rho^2) of the fog colour (d the distance, rho the density), which stays under half a colour step (0.5 /
// 255) while d rho < 0.044.
constexpr float InvisibleFog = 0.044f;
// Fog worked out per vertex and interpolated differs from the per-pixel share by at most rho^2 L^2 / 4 on a
// triangle whose longest edge is L (d^2 interpolated linearly is off by at most L^2 / 4, and the share
// grows at most as fast as d^2 rho^2): under half a colour step while L rho < 0.0886.
constexpr float VertexFogSpan = 0.0886f;

// The ambient and the directional lights are summed per vertex (exact on flat faces, where most of a
// low-poly scene is); the lamps, the sun's highlight and the fog are per pixel. Each variant passes only the
// values its features need from vertex to pixel: on a software renderer every one of them costs per pixel.
// Variant switches: LIT, POINTS (lamps, 0..4), VERTEX_POINTS (the lamps per vertex: small objects, whose
// triangles are small too), BAKED (the lamps' light read from a light texture baked for a surface that
// stands still), SHINY (a highlight), TEXTURED, FOG, VERTEX_FOG (the fog's share per vertex, where the
// triangles are small enough for it not to show).
// A baked surface is made of flat faces (the bake refuses anything else) and is drawn single-sided: its
// colour and its per-vertex light are the same at the three corners of every triangle, so they go to the
// pixels `flat` (not interpolated). Its highlight needs no normal per pixel either: with n and the sun l
// fixed on a face, n.t and l.t (t the way to the eye, itself linear across a triangle) are linear too and
// are interpolated exactly, and n.h = (n.l + n.t / |t|) / |l + t / |t|| takes one length per pixel.
// The way to the eye goes from vertex to pixel as it is; the world position only where the lamps need it.
constexpr const char* LitCommon = R"(
#define PER_PIXEL_LIGHT (LIT && POINTS > 0 && !VERTEX_POINTS)
#define SPLIT_LIGHT (PER_PIXEL_LIGHT || (LIT && BAKED))
#define FLAT_FACES (LIT && BAKED)
#define FACE_SHINE (LIT && SHINY && FLAT_FACES)
#define NEEDS_NORMAL (LIT && (PER_PIXEL_LIGHT || (SHINY && !FACE_SHINE)))
#define NEEDS_WORLD PER_PIXEL_LIGHT
#define NEEDS_TO_EYE ((LIT && SHINY) || (FOG && !VERTEX_FOG))
#define PASS_TO_EYE (NEEDS_TO_EYE && !NEEDS_WORLD)
#if FLAT_FACES
#define FACE flat
#else
#define FACE
#endif
)";

constexpr const char* LitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
#if LIT && BAKED
layout(location = 8) in vec2 aLightUv;
out vec2 vLightUv;
#endif
uniform mat4 uViewProj;
uniform vec4 uColor;
uniform vec2 uTiling;
uniform int uDirCount;
uniform vec3 uDirDir[2];
uniform vec3 uDirColor[2];
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uEye;
#if FOG && VERTEX_FOG
uniform vec4 uFog;
out float vFog;
#endif
#if LIT && VERTEX_POINTS
uniform vec4 uPointPos[POINTS];  // position, 1 / range
uniform vec3 uPointColor[POINTS];
#endif
#if SPLIT_LIGHT
FACE out vec4 vColor;  // material x renderer colour
FACE out vec3 vLight;  // ambient + directional light
#else
out vec4 vShade;  // the colour with the light already applied (rgb) and its alpha
#endif
#if NEEDS_WORLD
out vec3 vWorld;
#endif
#if PASS_TO_EYE
out vec3 vToEye;
#endif
#if NEEDS_NORMAL
out vec3 vNormal;
#endif
#if FACE_SHINE
out vec2 vShine;         // n.t, l.t
flat out float vFacing;  // n.l
#endif
#if TEXTURED
out vec2 vUv;
#endif

// Wrapped diffuse: light reaches a little past the terminator, so shapes stay soft and readable.
float Wrapped(float ndl) { return clamp(ndl * 0.7407 + 0.2593, 0.0, 1.0); }

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec4 color = uColor * aColor;
    vec3 light = vec3(1.0);
#if LIT
    // Normals go through the cofactor matrix: right under any scale, no inverse needed.
    vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
    vec3 n = normalize(mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1)) * aNormal);
    light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    for (int i = 0; i < 2; ++i) {
        if (i >= uDirCount) break;
        light += uDirColor[i] * Wrapped(dot(n, -uDirDir[i]));
    }
#if VERTEX_POINTS
    for (int i = 0; i < POINTS; ++i) {
        vec3 d = uPointPos[i].xyz - world.xyz;
        float inv = inversesqrt(max(dot(d, d), 1e-8));
        float fade = clamp(1.0 - uPointPos[i].w / inv, 0.0, 1.0);
        light += uPointColor[i] * (fade * fade * Wrapped(dot(n, d) * inv));
    }
#endif
#endif
#if SPLIT_LIGHT
    vColor = color;
    vLight = light;
#else
    vShade = vec4(color.rgb * light, color.a);
#endif
#if NEEDS_NORMAL
    vNormal = n;
#endif
#if NEEDS_WORLD
    vWorld = world.xyz;
#endif
    vec3 toEye = uEye - world.xyz;
#if PASS_TO_EYE
    vToEye = toEye;
#endif
#if FACE_SHINE
    vec3 l = -uDirDir[0];
    vShine = vec2(dot(n, toEye), dot(l, toEye));
    vFacing = dot(n, l);
#endif
#if TEXTURED
    vUv = aUv * uTiling;
#endif
#if LIT && BAKED
    vLightUv = aLightUv;
#endif
#if FOG && VERTEX_FOG
    float fog = uFog.w * uFog.w * dot(toEye, toEye);
    vFog = fog / (1.0 + fog);
#endif
    gl_Position = uViewProj * world;
}
)";

constexpr const char* LitFragment = R"(
#if SPLIT_LIGHT
FACE in vec4 vColor;
FACE in vec3 vLight;
#else
in vec4 vShade;
#endif
#if NEEDS_WORLD
in vec3 vWorld;
#endif
#if PASS_TO_EYE
in vec3 vToEye;
#endif
#if NEEDS_NORMAL
in vec3 vNormal;
#endif
#if FACE_SHINE
in vec2 vShine;
flat in float vFacing;
#endif
#if TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#if LIT && BAKED
in vec2 vLightUv;
uniform sampler2D uLightTexture;
uniform float uLightScale;
#endif
uniform vec3 uEye;
uniform vec3 uEmission;
uniform float uSpecular;
uniform vec3 uDirDir[2];
uniform vec3 uDirColor[2];
#if PER_PIXEL_LIGHT
uniform vec4 uPointPos[POINTS];  // position, 1 / range
uniform vec3 uPointColor[POINTS];
#endif
uniform vec4 uFog;
#if FOG && VERTEX_FOG
in float vFog;
#endif
layout(location = 0) out vec4 oColor;

// Leaves colours up to the knee as they are and rolls brighter ones off smoothly instead of clipping.
vec3 SoftClip(vec3 c) {
    const float knee = 0.8;
    vec3 over = max(c - knee, 0.0);
    return min(c, vec3(knee)) + over / (1.0 + over * (1.0 / (1.0 - knee)));
}

void main() {
#if SPLIT_LIGHT
    vec4 base = vColor;
#else
    vec4 base = vShade;
#endif
#if TEXTURED
    base *= texture(uTexture, vUv);
#endif
    vec3 color = base.rgb;
#if NEEDS_TO_EYE && NEEDS_WORLD
    vec3 toEye = uEye - vWorld;
#elif NEEDS_TO_EYE
    vec3 toEye = vToEye;
#endif
#if NEEDS_NORMAL
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
#endif
#if PER_PIXEL_LIGHT
    vec3 light = vLight;
    for (int i = 0; i < POINTS; ++i) {
        vec3 d = uPointPos[i].xyz - vWorld;
        float dd = max(dot(d, d), 1e-8);
        float inv = inversesqrt(dd);
        // dd * inv is the distance: a multiplication where a division would cost several.
        float fade = clamp(1.0 - uPointPos[i].w * (dd * inv), 0.0, 1.0);
        float wrapped = clamp(dot(n, d) * inv * 0.7407 + 0.2593, 0.0, 1.0);
        light += uPointColor[i] * (fade * fade * wrapped);
    }
    color *= light;
#endif
#if LIT && BAKED
    color *= vLight + texture(uLightTexture, vLightUv).rgb * uLightScale;
#endif
#if FACE_SHINE
    float inv = inversesqrt(max(dot(toEye, toEye), 1e-12));
    float x = max((vFacing + vShine.x * inv) * inversesqrt(max(2.0 + 2.0 * vShine.y * inv, 1e-8)), 0.0);
    color += uDirColor[0] * (uSpecular * x / (40.0 - 39.0 * x) * step(0.0, vFacing));
#elif LIT && SHINY
    // The sun's highlight; Schlick's stand-in for pow(x, 40) costs one division.
    vec3 l = -uDirDir[0];
    vec3 h = normalize(l + normalize(toEye));
    float x = max(dot(n, h), 0.0);
    color += uDirColor[0] * (uSpecular * x / (40.0 - 39.0 * x) * step(0.0, dot(n, l)));
#endif
    color += uEmission;
#if FOG && VERTEX_FOG
    color = mix(color, uFog.rgb, vFog);
#elif FOG
    float fog = uFog.w * uFog.w * dot(toEye, toEye);
    color = mix(color, uFog.rgb, fog / (1.0 + fog));
#endif
    oColor = vec4(SoftClip(color), base.a);
}
)";

// The sky's colour per grid corner: gradient by height above the horizon and the glow around the sun.
constexpr const char* SkyVertex = R"(
layout(location = 0) in vec2 aNdc;
uniform mat4 uInvViewProj;
uniform vec3 uEye;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec3 vColor;
void main() {
    vec4 far = uInvViewProj * vec4(aNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    vec3 sky = dir.y >= 0.0 ? mix(uHorizon, uZenith, sqrt(dir.y))
                            : mix(uHorizon, uGround, clamp(-dir.y * 6.0, 0.0, 1.0));
    float s = max(dot(dir, -uSunDir), 0.0);
    float glow = s * s;
    glow *= glow;
    glow *= glow;
    glow *= glow;  // s^16
    vColor = sky + uSunColor * (glow * 0.25);
    gl_Position = vec4(aNdc, 1.0, 1.0);
}
)";

constexpr const char* SkyFragment = R"(
in vec3 vColor;
layout(location = 0) out vec4 oColor;
void main() { oColor = vec4(vColor, 1.0); }
)";

constexpr const char* FlatVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProj;
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    gl_Position = uViewProj * world;
}
)";

constexpr const char* FlatFragment = R"(
layout(location = 0) out vec4 oColor;
void main() { oColor = vec4(1.0); }
)";

}  // namespace

ScenePass::ScenePass() = default;

ScenePass::~ScenePass() {
    for (GLuint* b : {&instanceBuffer_, &maskInstanceBuffer_, &skyIndices_})
        if (*b) glDeleteBuffers(1, b);
    for (GLuint* v : {&emptyVao_, &skyVao_})
        if (*v) glDeleteVertexArrays(1, v);
    for (GLuint* s : {&repeatSampler_, &clampSampler_})
        if (*s) glDeleteSamplers(1, s);
}

ScenePass::LitVariant* ScenePass::Variant(const VariantKey& key) {
    const int plain =
        (((((key.lit ? 1 : 0) * (Light::MaxPointLights + 1) + key.points) * 2 + (key.vertexPoints ? 1 : 0)) *
              2 +
          (key.shiny ? 1 : 0)) *
             2 +
         (key.textured ? 1 : 0)) *
            2 +
        (key.fog ? 1 : 0);
    const int index = (plain * 2 + (key.baked ? 1 : 0)) * 2 + (key.vertexFog ? 1 : 0);
    std::unique_ptr<LitVariant>& slot = variants_[static_cast<std::size_t>(index)];
    if (slot) return slot->program.id() ? slot.get() : nullptr;
    slot = std::make_unique<LitVariant>();
    const std::string defines =
        "#define LIT " + std::to_string(key.lit ? 1 : 0) + "\n#define POINTS " + std::to_string(key.points) +
        "\n#define VERTEX_POINTS " + std::to_string(key.vertexPoints ? 1 : 0) + "\n#define SHINY " +
        std::to_string(key.shiny ? 1 : 0) + "\n#define TEXTURED " + std::to_string(key.textured ? 1 : 0) +
        "\n#define FOG " + std::to_string(key.fog ? 1 : 0) + "\n#define BAKED " +
        std::to_string(key.baked ? 1 : 0) + "\n#define VERTEX_FOG " + std::to_string(key.vertexFog ? 1 : 0) +
        "\n" + LitCommon;
    GlProgram& p = slot->program;
    if (!p.Build("lit", defines + LitVertex, defines + LitFragment, gles_)) return nullptr;
    LitVariant& v = *slot;
    v.viewProj = p.Uniform("uViewProj");
    v.eye = p.Uniform("uEye");
    v.tiling = p.Uniform("uTiling");
    v.color = p.Uniform("uColor");
    v.emission = p.Uniform("uEmission");
    v.specular = p.Uniform("uSpecular");
    v.texture = p.Uniform("uTexture");
    v.lightTexture = p.Uniform("uLightTexture");
    v.lightScale = p.Uniform("uLightScale");
    v.dirCount = p.Uniform("uDirCount");
    v.dirDir = p.Uniform("uDirDir");
    v.dirColor = p.Uniform("uDirColor");
    v.ambientSky = p.Uniform("uAmbientSky");
    v.ambientGround = p.Uniform("uAmbientGround");
    v.pointPos = p.Uniform("uPointPos");
    v.pointColor = p.Uniform("uPointColor");
    v.fog = p.Uniform("uFog");
    return &v;
}

void ScenePass::UseVariant(LitVariant& v) {
    v.program.Use();
    if (v.frame == frame_) return;
    // First use in this frame: the view and the lights.
    v.frame = frame_;
    const SceneLighting& l = lighting_;
    glUniformMatrix4fv(v.viewProj, 1, GL_FALSE, glm::value_ptr(viewProjection_));
    glUniform3fv(v.eye, 1, glm::value_ptr(eye_));
    glUniform1i(v.texture, 0);
    if (v.lightTexture >= 0) glUniform1i(v.lightTexture, 1);
    glUniform1i(v.dirCount, l.directionalCount);
    glUniform3fv(v.dirDir, Light::MaxDirectionalLights, glm::value_ptr(l.directionalDir[0]));
    glUniform3fv(v.dirColor, Light::MaxDirectionalLights, glm::value_ptr(l.directionalColor[0]));
    glUniform3fv(v.ambientSky, 1, glm::value_ptr(l.ambientSky));
    glUniform3fv(v.ambientGround, 1, glm::value_ptr(l.ambientGround));
    if (l.pointCount > 0 && v.pointPos >= 0) {
        std::array<glm::vec4, Light::MaxPointLights> points{};
        for (int i = 0; i < l.pointCount; ++i) {
            const glm::vec4& p = l.pointPosRange[static_cast<std::size_t>(i)];
            points[static_cast<std::size_t>(i)] = glm::vec4(glm::vec3(p), 1.0f / p.w);
        }
        glUniform4fv(v.pointPos, l.pointCount, glm::value_ptr(points[0]));
        glUniform3fv(v.pointColor, l.pointCount, glm::value_ptr(l.pointColor[0]));
    }
    glUniform4fv(v.fog, 1, glm::value_ptr(l.fog));
}

bool ScenePass::Init(bool gles) {
    gles_ = gles;
    if (!Variant(VariantKey{}) || !sky_.Build("sky", SkyVertex, SkyFragment, gles) ||
        !flat_.Build("flat", FlatVertex, FlatFragment, gles))
        return false;
    skyU_ = {sky_.Uniform("uInvViewProj"), sky_.Uniform("uEye"),    sky_.Uniform("uZenith"),
             sky_.Uniform("uHorizon"),     sky_.Uniform("uGround"), sky_.Uniform("uSunDir"),
             sky_.Uniform("uSunColor")};
    flatViewProj_ = flat_.Uniform("uViewProj");
    glGenBuffers(1, &instanceBuffer_);
    glGenBuffers(1, &maskInstanceBuffer_);
    // One mip level per texture read, the nearest: a software renderer pays for every texel it fetches, and
    // blending two levels reads twice as many for a difference the tiled surfaces do not show.
    for (auto [sampler, wrap] :
         {std::pair{&repeatSampler_, GL_REPEAT}, std::pair{&clampSampler_, GL_CLAMP_TO_EDGE}}) {
        glGenSamplers(1, sampler);
        glSamplerParameteri(*sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glSamplerParameteri(*sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(*sampler, GL_TEXTURE_WRAP_S, wrap);
        glSamplerParameteri(*sampler, GL_TEXTURE_WRAP_T, wrap);
    }
    glGenVertexArrays(1, &emptyVao_);

    // The sky grid: corners in normalised device coordinates.
    std::vector<float> corners;
    for (int y = 0; y <= SkyRows; ++y)
        for (int x = 0; x <= SkyColumns; ++x) {
            corners.push_back(static_cast<float>(x) / SkyColumns * 2.0f - 1.0f);
            corners.push_back(static_cast<float>(y) / SkyRows * 2.0f - 1.0f);
        }
    std::vector<std::uint16_t> indices;
    for (int y = 0; y < SkyRows; ++y)
        for (int x = 0; x < SkyColumns; ++x) {
            const auto i = static_cast<std::uint16_t>(y * (SkyColumns + 1) + x);
            const auto up = static_cast<std::uint16_t>(i + SkyColumns + 1);
            indices.insert(indices.end(),
                           {i, static_cast<std::uint16_t>(i + 1), static_cast<std::uint16_t>(up + 1), i,
                            static_cast<std::uint16_t>(up + 1), up});
        }
    GLuint vbo = 0;
    glGenVertexArrays(1, &skyVao_);
    glBindVertexArray(skyVao_);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(float)), corners.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &skyIndices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIndices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    // The vertex array keeps the buffer alive.
    glDeleteBuffers(1, &vbo);
    skyIndexCount_ = static_cast<GLsizei>(indices.size());
    return true;
}

void ScenePass::Upload(const std::vector<InstanceData>& instances, GLuint buffer) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData));
    // Orphan the old storage so the driver need not wait for the previous frame's draws.
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
    boundInstanceBuffer_ = buffer;
}

void ScenePass::BindInstances(GLuint vao, int firstInstance) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, boundInstanceBuffer_);
    constexpr auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    const std::size_t base = static_cast<std::size_t>(firstInstance) * sizeof(InstanceData);
    for (GLuint c = 0; c < 4; ++c) {
        const GLuint loc = InstanceAttribute + c;
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(
            loc, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(base + offsetof(InstanceData, model) + c * sizeof(glm::vec4)));
        glVertexAttribDivisor(loc, 1);
    }
    glEnableVertexAttribArray(ColorAttribute);
    glVertexAttribPointer(ColorAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(InstanceData, color)));
    glVertexAttribDivisor(ColorAttribute, 1);
}

void ScenePass::Begin(const RenderQueue& queue, const glm::mat4& viewProjection, const glm::vec3& eye,
                      const SceneLighting& l) {
    Upload(queue.instances(), instanceBuffer_);
    ++frame_;
    viewProjection_ = viewProjection;
    eye_ = eye;
    lighting_ = l;
    SweepBakes();
}

void ScenePass::SweepBakes() {
    // A copy not drawn for this many frames goes; what it lit was replaced or has long been out of view.
    constexpr long KeepFrames = 300;
    if (frame_ % KeepFrames == 0) bakes_.Sweep(frame_ - KeepFrames);
}

void ScenePass::DrawBatches(const std::vector<DrawBatch>& batches, bool transparent, GpuMeshes& meshes,
                            GpuTextures& textures, RenderStats& stats) {
    if (batches.empty()) return;
    glActiveTexture(GL_TEXTURE0);
    // The surfaces' own textures are read through the scene's samplers; unit 0 is left without one after.
    struct SamplerBinding {
        ~SamplerBinding() { glBindSampler(0, 0); }
    } samplerBinding;
    if (transparent) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    }
    const Material* material = nullptr;
    LitVariant* v = nullptr;
    bool scissored = false;
    for (const DrawBatch& b : batches) {
        if (b.throughOpening != scissored) {
            scissored = b.throughOpening;
            if (scissored) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(openingScissor_.x, openingScissor_.y, openingScissor_.z, openingScissor_.w);
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
        }
        const Material& m = *b.material;
        // Baked: the lamps' light comes from the bake's texture, or there is none (dark).
        const BakedLight* baked = m.lit() ? b.baked : nullptr;
        VariantKey key;
        key.lit = m.lit();
        key.points = m.lit() && !baked ? lighting_.pointCount : 0;
        key.baked = baked && !baked->dark;
        key.vertexPoints = key.points > 0 && b.largestRadius < PerPixelLampRadius;
        // A baked surface shows the sun's highlight only where a face turned to the sun is also turned to
        // the eye.
        key.shiny = m.lit() && m.specular() > 0.0f && lighting_.directionalCount > 0 &&
                    (!baked || baked->MayShine(eye_, -lighting_.directionalDir[0]));
        key.textured = !m.texture().empty();
        key.fog = lighting_.fog.w > 0.0f && b.farthest * lighting_.fog.w > InvisibleFog;
        // No edge is longer than the bounding sphere's diameter; a bake knows its longest one.
        const float longestEdge = key.baked ? baked->longestEdge : 2.0f * b.largestRadius;
        key.vertexFog = key.fog && longestEdge * lighting_.fog.w < VertexFogSpan;
        LitVariant* next = Variant(key);
        if (!next) continue;
        if (&m != material || next != v) {
            material = &m;
            v = next;
            UseVariant(*v);
            glUniform4fv(v->color, 1, glm::value_ptr(m.color()));
            glUniform3fv(v->emission, 1, glm::value_ptr(m.emission()));
            glUniform1f(v->specular, m.specular());
            glUniform2fv(v->tiling, 1, glm::value_ptr(m.tiling()));
            if (key.textured) {
                const TextureEntry* entry = nullptr;
                glBindTexture(GL_TEXTURE_2D, textures.Get(m.texture(), &entry));
                // A missing texture is the plain white one, which has no smaller levels for the sampler.
                glBindSampler(0, !entry ? 0 : entry->repeat ? repeatSampler_ : clampSampler_);
            }
            if (m.doubleSided())
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
        }
        GLuint vao = 0;
        GLsizei indexCount = 0;
        if (key.baked) {
            const GpuBakes::Entry& bake = bakes_.Get(*baked, frame_);
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, bake.texture);
            glActiveTexture(GL_TEXTURE0);
            glUniform1f(v->lightScale, bake.scale);
            vao = bake.vao;
            indexCount = bake.indexCount;
        } else {
            const GpuMeshes::Entry& mesh = meshes.Get(b.mesh);
            vao = mesh.vao;
            indexCount = mesh.indexCount;
        }
        BindInstances(vao, b.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, b.instanceCount);
        ++stats.drawCalls;
        stats.instances += b.instanceCount;
        stats.triangles += indexCount / 3 * b.instanceCount;
    }
    if (scissored) glDisable(GL_SCISSOR_TEST);
    glEnable(GL_CULL_FACE);
    if (transparent) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);
}

void ScenePass::DrawOpaque(const RenderQueue& queue, GpuMeshes& meshes, GpuTextures& textures,
                           RenderStats& stats) {
    DrawBatches(queue.opaqueBatches(), false, meshes, textures, stats);
}

void ScenePass::DrawTransparent(const RenderQueue& queue, GpuMeshes& meshes, GpuTextures& textures,
                                RenderStats& stats) {
    DrawBatches(queue.transparentBatches(), true, meshes, textures, stats);
}

void ScenePass::DrawSky(const glm::mat4& viewProjection, const glm::vec3& eye, const RenderSettings& s,
                        const SceneLighting& l, RenderStats& stats) {
    sky_.Use();
    const glm::mat4 inv = glm::inverse(viewProjection);
    glUniformMatrix4fv(skyU_.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(skyU_.eye, 1, glm::value_ptr(eye));
    glUniform3fv(skyU_.zenith, 1, glm::value_ptr(s.skyZenith));
    glUniform3fv(skyU_.horizon, 1, glm::value_ptr(s.skyHorizon));
    glUniform3fv(skyU_.ground, 1, glm::value_ptr(s.skyGround));
    const glm::vec3 sunDir = l.directionalCount > 0 ? l.directionalDir[0] : glm::vec3(0, -1, 0);
    const glm::vec3 sunColor = l.directionalCount > 0 ? l.directionalColor[0] : glm::vec3(0.0f);
    glUniform3fv(skyU_.sunDir, 1, glm::value_ptr(sunDir));
    glUniform3fv(skyU_.sunColor, 1, glm::value_ptr(sunColor));
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao_);
    glDrawElements(GL_TRIANGLES, skyIndexCount_, GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    ++stats.drawCalls;
}

void ScenePass::DrawSilhouettes(const std::vector<InstanceData>& instances,
                                const std::vector<DrawBatch>& batches, const glm::mat4& viewProjection,
                                GpuMeshes& meshes, RenderStats& stats) {
    if (batches.empty()) return;
    Upload(instances, maskInstanceBuffer_);
    flat_.Use();
    glUniformMatrix4fv(flatViewProj_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glDisable(GL_CULL_FACE);
    for (const DrawBatch& b : batches) {
        const GpuMeshes::Entry& mesh = meshes.Get(b.mesh);
        BindInstances(mesh.vao, b.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, b.instanceCount);
        ++stats.drawCalls;
    }
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}

}  // namespace mm::render
