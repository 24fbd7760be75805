#include "host/render/gl/ScenePass.h"

#include <cstddef>

#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

namespace mm::render {
namespace {

constexpr GLuint InstanceAttribute = 3;  // four columns of the model matrix (3..6), then the colour (7)
constexpr GLuint ColorAttribute = 7;

constexpr const char* LitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec2 uTiling;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Normals go through the cofactor matrix: right under any scale, no inverse needed.
    vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
    vNormal = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1)) * aNormal;
    vWorld = world.xyz;
    vUv = aUv * uTiling;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

constexpr const char* LitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec3 uEye;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uSpecular;
uniform float uLit;
uniform float uHasTexture;
uniform sampler2D uTexture;
uniform int uDirCount;
uniform vec3 uDirDir[2];
uniform vec3 uDirColor[2];
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uPointCount;
uniform vec4 uPointPos[4];
uniform vec3 uPointColor[4];
uniform vec4 uFog;
layout(location = 0) out vec4 oColor;

// Wrapped diffuse: light reaches a little past the terminator, so shapes stay soft and readable.
float Wrapped(float ndl) { return clamp((ndl + 0.35) / 1.35, 0.0, 1.0); }

void main() {
    vec4 base = uColor * vColor;
    if (uHasTexture > 0.5) base *= texture(uTexture, vUv);
    vec3 color = base.rgb;
    vec3 toEye = uEye - vWorld;
    float dist = length(toEye);
    if (uLit > 0.5) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 v = toEye / max(dist, 1e-4);
        vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        vec3 shine = vec3(0.0);
        for (int i = 0; i < 2; ++i) {
            if (i >= uDirCount) break;
            vec3 l = -uDirDir[i];
            float ndl = dot(n, l);
            light += uDirColor[i] * Wrapped(ndl);
            vec3 h = normalize(l + v);
            shine += uDirColor[i] * pow(max(dot(n, h), 0.0), 40.0) * step(0.0, ndl);
        }
        for (int i = 0; i < 4; ++i) {
            if (i >= uPointCount) break;
            vec3 d = uPointPos[i].xyz - vWorld;
            float len = length(d);
            float fade = clamp(1.0 - len / uPointPos[i].w, 0.0, 1.0);
            light += uPointColor[i] * (fade * fade) * Wrapped(dot(n, d / max(len, 1e-4)));
        }
        color = color * light + shine * uSpecular;
    }
    color += uEmission;
    float fog = 1.0 - exp(-(uFog.w * dist) * (uFog.w * dist));
    color = mix(color, uFog.rgb, fog);
    oColor = vec4(color, base.a);
}
)";

constexpr const char* SkyVertex = R"(
out vec2 vNdc;
void main() {
    // One triangle over the whole viewport, at the far plane.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr const char* SkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uEye;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
layout(location = 0) out vec4 oColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    vec3 sky = dir.y >= 0.0 ? mix(uHorizon, uZenith, pow(dir.y, 0.6))
                            : mix(uHorizon, uGround, clamp(-dir.y * 6.0, 0.0, 1.0));
    float sun = max(dot(dir, -uSunDir), 0.0);
    sky += uSunColor * (pow(sun, 600.0) * 2.0 + pow(sun, 12.0) * 0.15);
    oColor = vec4(sky, 1.0);
}
)";

constexpr const char* FlatVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

constexpr const char* FlatFragment = R"(
layout(location = 0) out vec4 oColor;
void main() { oColor = vec4(1.0); }
)";

}  // namespace

ScenePass::~ScenePass() {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (maskInstanceBuffer_) glDeleteBuffers(1, &maskInstanceBuffer_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool ScenePass::Init(bool gles) {
    if (!lit_.Build("lit", LitVertex, LitFragment, gles) || !sky_.Build("sky", SkyVertex, SkyFragment, gles) ||
        !flat_.Build("flat", FlatVertex, FlatFragment, gles))
        return false;
    u_ = {lit_.Uniform("uViewProj"),   lit_.Uniform("uEye"),        lit_.Uniform("uTiling"),
          lit_.Uniform("uColor"),      lit_.Uniform("uEmission"),   lit_.Uniform("uSpecular"),
          lit_.Uniform("uLit"),        lit_.Uniform("uHasTexture"), lit_.Uniform("uTexture"),
          lit_.Uniform("uDirCount"),   lit_.Uniform("uDirDir"),     lit_.Uniform("uDirColor"),
          lit_.Uniform("uAmbientSky"), lit_.Uniform("uAmbientGround"), lit_.Uniform("uPointCount"),
          lit_.Uniform("uPointPos"),   lit_.Uniform("uPointColor"), lit_.Uniform("uFog")};
    sky_u_ = {sky_.Uniform("uInvViewProj"), sky_.Uniform("uEye"),    sky_.Uniform("uZenith"),
              sky_.Uniform("uHorizon"),     sky_.Uniform("uGround"), sky_.Uniform("uSunDir"),
              sky_.Uniform("uSunColor")};
    flat_u_ = {flat_.Uniform("uViewProj")};
    glGenBuffers(1, &instanceBuffer_);
    glGenBuffers(1, &maskInstanceBuffer_);
    glGenVertexArrays(1, &emptyVao_);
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
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, stride,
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
    lit_.Use();
    glUniformMatrix4fv(u_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(u_.eye, 1, glm::value_ptr(eye));
    glUniform1i(u_.texture, 0);
    glUniform1i(u_.dirCount, l.directionalCount);
    glUniform3fv(u_.dirDir, Light::MaxDirectionalLights, glm::value_ptr(l.directionalDir[0]));
    glUniform3fv(u_.dirColor, Light::MaxDirectionalLights, glm::value_ptr(l.directionalColor[0]));
    glUniform3fv(u_.ambientSky, 1, glm::value_ptr(l.ambientSky));
    glUniform3fv(u_.ambientGround, 1, glm::value_ptr(l.ambientGround));
    glUniform1i(u_.pointCount, l.pointCount);
    glUniform4fv(u_.pointPos, Light::MaxPointLights, glm::value_ptr(l.pointPosRange[0]));
    glUniform3fv(u_.pointColor, Light::MaxPointLights, glm::value_ptr(l.pointColor[0]));
    glUniform4fv(u_.fog, 1, glm::value_ptr(l.fog));
}

void ScenePass::DrawBatches(const std::vector<DrawBatch>& batches, bool transparent, GpuMeshes& meshes,
                            GpuTextures& textures, RenderStats& stats) {
    if (batches.empty()) return;
    lit_.Use();
    glActiveTexture(GL_TEXTURE0);
    if (transparent) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    }
    const Material* current = nullptr;
    for (const DrawBatch& b : batches) {
        const Material& m = *b.material;
        if (&m != current) {
            current = &m;
            glUniform4fv(u_.color, 1, glm::value_ptr(m.color()));
            glUniform3fv(u_.emission, 1, glm::value_ptr(m.emission()));
            glUniform1f(u_.specular, m.specular());
            glUniform1f(u_.lit, m.lit() ? 1.0f : 0.0f);
            glUniform2fv(u_.tiling, 1, glm::value_ptr(m.tiling()));
            const GLuint tex = textures.Get(m.texture());
            glUniform1f(u_.hasTexture, m.texture().empty() ? 0.0f : 1.0f);
            glBindTexture(GL_TEXTURE_2D, tex);
            if (m.doubleSided()) glDisable(GL_CULL_FACE);
            else glEnable(GL_CULL_FACE);
        }
        const GpuMeshes::Entry& mesh = meshes.Get(b.mesh);
        BindInstances(mesh.vao, b.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, b.instanceCount);
        ++stats.drawCalls;
        stats.instances += b.instanceCount;
        stats.triangles += mesh.indexCount / 3 * b.instanceCount;
    }
    glEnable(GL_CULL_FACE);
    if (transparent) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);
}

void ScenePass::DrawOpaque(const RenderQueue& queue, GpuMeshes& meshes, GpuTextures& textures, RenderStats& stats) {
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
    glUniformMatrix4fv(sky_u_.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(sky_u_.eye, 1, glm::value_ptr(eye));
    glUniform3fv(sky_u_.zenith, 1, glm::value_ptr(s.skyZenith));
    glUniform3fv(sky_u_.horizon, 1, glm::value_ptr(s.skyHorizon));
    glUniform3fv(sky_u_.ground, 1, glm::value_ptr(s.skyGround));
    const glm::vec3 sunDir = l.directionalCount > 0 ? l.directionalDir[0] : glm::vec3(0, -1, 0);
    const glm::vec3 sunColor = l.directionalCount > 0 ? l.directionalColor[0] : glm::vec3(0.0f);
    glUniform3fv(sky_u_.sunDir, 1, glm::value_ptr(sunDir));
    glUniform3fv(sky_u_.sunColor, 1, glm::value_ptr(sunColor));
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    ++stats.drawCalls;
}

void ScenePass::DrawSilhouettes(const std::vector<InstanceData>& instances, const std::vector<DrawBatch>& batches,
                                const glm::mat4& viewProjection, GpuMeshes& meshes, RenderStats& stats) {
    if (batches.empty()) return;
    Upload(instances, maskInstanceBuffer_);
    flat_.Use();
    glUniformMatrix4fv(flat_u_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProjection));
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
