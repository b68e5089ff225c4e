#include "platform/render/MeshBatcher.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

#include "platform/render/PrimitiveMeshes.h"

namespace rl {

namespace {

// Lighting per vertex (flat faces light the same everywhere; software GL pays per fragment), fog per fragment
// from the interpolated view depth so that large ground planes fog correctly.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModelView;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iUvRect;
layout(location = 9) in vec4 iUvTransform;
layout(location = 10) in vec4 iParams;
uniform mat4 uProjection;
uniform vec3 uLightDir;  // towards the light, camera space
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 vColor;
out vec2 vUv;
flat out vec4 vUvRect;
out float vDepth;
void main() {
    vec4 viewPosition = iModelView * vec4(aPosition, 1.0);
    // Normals go by the inverse transpose, so that stretched shapes keep their faces' true slopes: the cofactor
    // matrix is that times the determinant, whose sign keeps mirrored normals pointing out.
    mat3 m = mat3(iModelView);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vec3 cn = cofactor * aNormal * (dot(m[0], cofactor[0]) < 0.0 ? -1.0 : 1.0);
    float cl = dot(cn, cn);
    vec3 n = cl > 0.0 ? cn * inversesqrt(cl) : vec3(0.0);
    vec3 light = uAmbient + uLightColor * max(dot(n, uLightDir), 0.0);
    vColor = vec4(iColor.rgb * mix(vec3(1.0), light, iParams.x), iColor.a);
    vUv = aUv * iUvTransform.zw + iUvTransform.xy;
    vUvRect = iUvRect;
    vDepth = viewPosition.z;
    gl_Position = uProjection * viewPosition;
}
)";

const char* kFragmentShader = R"(
in vec4 vColor;
in vec2 vUv;
flat in vec4 vUvRect;
in float vDepth;
uniform vec4 uFog;  // start, end, density, mode (0 none, 1 linear, 2 exponential, 3 squared)
uniform vec3 uFogColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
#ifdef TEXTURED
    c *= texture(uAtlas, vUvRect.xy + fract(vUv) * vUvRect.zw);
#endif
    float f = 1.0;
    if (uFog.w > 2.5) {
        float e = uFog.z * vDepth;
        f = exp(-e * e);
    } else if (uFog.w > 1.5) {
        f = exp(-uFog.z * vDepth);
    } else if (uFog.w > 0.5) {
        f = (uFog.y - vDepth) / max(uFog.y - uFog.x, 1e-4);
    }
    fragColor = vec4(mix(uFogColor, c.rgb, clamp(f, 0.0, 1.0)), c.a);
}
)";

}  // namespace

MeshBatcher::MeshBatcher() = default;

MeshBatcher::~MeshBatcher() {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

bool MeshBatcher::init(std::string& error) {
    std::string plainFs = std::string("#version 330 core\n") + kFragmentShader;
    std::string texturedFs = std::string("#version 330 core\n#define TEXTURED 1\n") + kFragmentShader;
    if (!plain_.build(kVertexShader, plainFs.c_str(), error)) return false;
    if (!textured_.build(kVertexShader, texturedFs.c_str(), error)) return false;
    auto lookUp = [](const GlProgram& p, Uniforms& u) {
        u.projection = p.uniform("uProjection");
        u.lightDir = p.uniform("uLightDir");
        u.lightColor = p.uniform("uLightColor");
        u.ambient = p.uniform("uAmbient");
        u.fog = p.uniform("uFog");
        u.fogColor = p.uniform("uFogColor");
        u.atlas = p.uniform("uAtlas");
    };
    lookUp(plain_, plainUniforms_);
    lookUp(textured_, texturedUniforms_);

    auto set = [this](PrimitiveShape shape, MeshData fine, MeshData coarse) {
        meshData_[static_cast<int>(shape) * 2] = std::move(fine);
        meshData_[static_cast<int>(shape) * 2 + 1] = std::move(coarse);
    };
    set(PrimitiveShape::Cube, PrimitiveMeshes::cube(), PrimitiveMeshes::cube());
    set(PrimitiveShape::Sphere, PrimitiveMeshes::sphere(), PrimitiveMeshes::sphere(8, 6));
    set(PrimitiveShape::Cylinder, PrimitiveMeshes::cylinder(), PrimitiveMeshes::cylinder(8));
    set(PrimitiveShape::Capsule, PrimitiveMeshes::capsule(), PrimitiveMeshes::capsule(8, 2));
    set(PrimitiveShape::Cone, PrimitiveMeshes::cone(), PrimitiveMeshes::cone(8));
    set(PrimitiveShape::Plane, PrimitiveMeshes::plane(), PrimitiveMeshes::plane());
    set(PrimitiveShape::Quad, PrimitiveMeshes::quad(), PrimitiveMeshes::quad());
    for (int i = 0; i < kMeshes; ++i) {
        meshes_[i] = std::make_unique<GpuMesh>();
        meshes_[i]->upload(meshData_[i]);
    }
    glGenBuffers(1, &instanceBuffer_);
    for (auto& b : opaque_)
        b.reserve(256);
    transparentInstances_.reserve(1024);
    transparent_.reserve(1024);
    staging_.reserve(4096);
    return true;
}

int MeshBatcher::bucketOf(int mesh, bool textured, bool mirrored) {
    return mesh * 4 + (textured ? 2 : 0) + (mirrored ? 1 : 0);
}

void MeshBatcher::begin(const Mat4& view, const Mat4& projection, const SceneLighting& lighting) {
    view_ = view;
    projection_ = projection;
    lighting_ = lighting;
    for (auto& b : opaque_)
        b.clear();
    transparentInstances_.clear();
    transparent_.clear();
}

void MeshBatcher::add(PrimitiveShape shape, const MeshInstance& instance, bool transparent, bool textured,
                      float viewDepth, bool coarse) {
    const float* m = instance.modelView;
    // A negative determinant (an odd number of mirrored axes) flips the winding.
    float det =
        m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) + m[8] * (m[1] * m[6] - m[5] * m[2]);
    int bucket = bucketOf(static_cast<int>(shape) * 2 + (coarse ? 1 : 0), textured, det < 0);
    if (transparent) {
        transparent_.push_back({viewDepth, bucket, static_cast<int>(transparentInstances_.size())});
        transparentInstances_.push_back(instance);
    } else {
        opaque_[bucket].push_back(instance);
    }
}

void MeshBatcher::flush() {
    // Order the transparent ones far to near; equal depths keep the order they were added in. (A plain sort with
    // the index as tie-break: stable_sort would take a heap buffer every frame.)
    std::sort(transparent_.begin(), transparent_.end(), [](const TransparentEntry& a, const TransparentEntry& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.index < b.index;
    });
    staging_.clear();
    for (const auto& b : opaque_)
        staging_.insert(staging_.end(), b.begin(), b.end());
    for (const TransparentEntry& e : transparent_)
        staging_.push_back(transparentInstances_[e.index]);
    if (staging_.empty()) return;

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t bytes = staging_.size() * sizeof(MeshInstance);
    if (bytes > instanceBufferCapacity_) {
        instanceBufferCapacity_ = std::max(bytes, instanceBufferCapacity_ * 3 / 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceBufferCapacity_), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphan the old contents so the driver need not wait for the previous frame's draws.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceBufferCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), staging_.data());

    // The light's direction in camera space (the view matrix is a rotation and a move).
    const Vector3 d = (-lighting_.lightDirection).normalized();
    const Vector3 toLight{view_.at(0, 0) * d.x + view_.at(0, 1) * d.y + view_.at(0, 2) * d.z,
                          view_.at(1, 0) * d.x + view_.at(1, 1) * d.y + view_.at(1, 2) * d.z,
                          view_.at(2, 0) * d.x + view_.at(2, 1) * d.y + view_.at(2, 2) * d.z};
    for (int p = 0; p < 2; ++p) {
        const GlProgram& program = p == 0 ? plain_ : textured_;
        const Uniforms& u = p == 0 ? plainUniforms_ : texturedUniforms_;
        program.use();
        glUniformMatrix4fv(u.projection, 1, GL_FALSE, projection_.m);
        glUniform3f(u.lightDir, toLight.x, toLight.y, toLight.z);
        glUniform3f(u.lightColor, lighting_.lightColor.r, lighting_.lightColor.g, lighting_.lightColor.b);
        glUniform3f(u.ambient, lighting_.ambientColor.r, lighting_.ambientColor.g, lighting_.ambientColor.b);
        glUniform4f(u.fog, lighting_.fogStart, lighting_.fogEnd, lighting_.fogDensity,
                    static_cast<float>(static_cast<int>(lighting_.fog)));
        glUniform3f(u.fogColor, lighting_.fogColor.r, lighting_.fogColor.g, lighting_.fogColor.b);
        glUniform1i(u.atlas, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    size_t offset = 0;
    for (int b = 0; b < kBuckets; ++b) {
        if (opaque_[b].empty()) continue;
        drawRun(b, offset, opaque_[b].size());
        offset += opaque_[b].size();
    }

    if (!transparent_.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        size_t i = 0;
        while (i < transparent_.size()) {
            size_t j = i + 1;
            while (j < transparent_.size() && transparent_[j].bucket == transparent_[i].bucket)
                ++j;
            drawRun(transparent_[i].bucket, offset + i, j - i);
            i = j;
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
}

void MeshBatcher::drawRun(int bucket, size_t firstInstance, size_t count) {
    const int meshIndex = bucket / 4;
    const bool textured = (bucket & 2) != 0;
    const bool mirrored = (bucket & 1) != 0;
    (textured ? textured_ : plain_).use();
    glFrontFace(mirrored ? GL_CCW : GL_CW);
    const GpuMesh& mesh = *meshes_[meshIndex];
    glBindVertexArray(mesh.vertexArray());
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    const size_t base = firstInstance * sizeof(MeshInstance);
    for (int c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(3 + c);
        glVertexAttribPointer(
            3 + c, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(base + offsetof(MeshInstance, modelView) + c * 4 * sizeof(float)));
        glVertexAttribDivisor(3 + c, 1);
    }
    const size_t fields[4] = {offsetof(MeshInstance, color), offsetof(MeshInstance, uvRect),
                              offsetof(MeshInstance, uvTransform), offsetof(MeshInstance, params)};
    for (int f = 0; f < 4; ++f) {
        glEnableVertexAttribArray(7 + f);
        glVertexAttribPointer(7 + f, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + fields[f]));
        glVertexAttribDivisor(7 + f, 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount(), GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count));
    ++drawCalls_;
    instancesDrawn_ += static_cast<int>(count);
}

}  // namespace rl
