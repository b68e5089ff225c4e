#include "platform/render/ModelBatcher.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

#include "platform/render/MeshData.h"

namespace rl {

namespace {

// The same lighting as the built-in shapes (MeshBatcher): per-vertex light, per-fragment fog.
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

ModelBatcher::ModelBatcher() = default;

ModelBatcher::~ModelBatcher() {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    for (auto& [serial, model] : models_)
        if (!model.textures.empty())
            glDeleteTextures(static_cast<GLsizei>(model.textures.size()), model.textures.data());
}

bool ModelBatcher::init(std::string& error) {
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
    glGenBuffers(1, &instanceBuffer_);
    staging_.reserve(4096);
    used_.reserve(256);
    return true;
}

ModelBatcher::GpuModel& ModelBatcher::upload(const Model& model) {
    auto [it, added] = models_.try_emplace(model.serial());
    GpuModel& gpu = it->second;
    if (!added) return gpu;
    for (const ModelImage& image : model.images) {
        unsigned int t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.rgba.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        gpu.textures.push_back(t);
    }
    for (const ModelMesh& mesh : model.meshes) {
        std::vector<int>& list = gpu.meshPrimitives.emplace_back();
        for (const ModelPrimitive& p : mesh.primitives) {
            MeshData data;
            data.vertices.reserve(p.vertices.size());
            for (const ModelVertex& v : p.vertices)
                data.vertices.push_back({v.px, v.py, v.pz, v.nx, v.ny, v.nz, v.u, v.v});
            data.indices = p.indices;
            GpuPrimitive gp;
            gp.mesh = std::make_unique<GpuMesh>();
            gp.mesh->upload(data);
            if (p.material >= 0) {
                const ModelMaterial& m = model.materials[static_cast<size_t>(p.material)];
                gp.color = m.baseColor;
                if (m.image >= 0) gp.texture = gpu.textures[static_cast<size_t>(m.image)];
            } else {
                gp.color = Color::white();
            }
            gp.instances[0].reserve(64);
            gp.instances[1].reserve(8);
            list.push_back(static_cast<int>(primitives_.size()));
            primitives_.push_back(std::move(gp));
        }
    }
    return gpu;
}

void ModelBatcher::begin(const Mat4& view, const Mat4& projection, const SceneLighting& lighting) {
    view_ = view;
    projection_ = projection;
    lighting_ = lighting;
    for (int i : used_) {
        primitives_[static_cast<size_t>(i)].instances[0].clear();
        primitives_[static_cast<size_t>(i)].instances[1].clear();
    }
    used_.clear();
}

void ModelBatcher::add(const Model& model, int node, const Mat4& modelView, const Color& tint) {
    const GpuModel& gpu = upload(model);
    if (node >= 0) {
        addNode(model, gpu, node, modelView, tint);
        return;
    }
    for (int root : model.roots) {
        const ModelNode& n = model.nodes[static_cast<size_t>(root)];
        addNode(model, gpu, root, modelView * Mat4::trs(n.translation, n.rotation, n.scale), tint);
    }
}

void ModelBatcher::addNode(const Model& model, const GpuModel& gpu, int node, const Mat4& modelView,
                           const Color& tint) {
    const ModelNode& n = model.nodes[static_cast<size_t>(node)];
    if (n.mesh >= 0) {
        const float* m = modelView.m;
        const float det = m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
                          m[8] * (m[1] * m[6] - m[5] * m[2]);
        for (int pi : gpu.meshPrimitives[static_cast<size_t>(n.mesh)]) {
            GpuPrimitive& p = primitives_[static_cast<size_t>(pi)];
            if (p.instances[0].empty() && p.instances[1].empty()) used_.push_back(pi);
            MeshInstance& inst = p.instances[det < 0 ? 1 : 0].emplace_back();
            std::copy(std::begin(modelView.m), std::end(modelView.m), inst.modelView);
            inst.color[0] = p.color.r * tint.r;
            inst.color[1] = p.color.g * tint.g;
            inst.color[2] = p.color.b * tint.b;
            inst.color[3] = p.color.a * tint.a;
        }
    }
    for (int c : n.children) {
        const ModelNode& child = model.nodes[static_cast<size_t>(c)];
        addNode(model, gpu, c, modelView * Mat4::trs(child.translation, child.rotation, child.scale), tint);
    }
}

void ModelBatcher::flush() {
    if (used_.empty()) return;
    staging_.clear();
    for (int i : used_)
        for (const auto& list : primitives_[static_cast<size_t>(i)].instances)
            staging_.insert(staging_.end(), list.begin(), list.end());
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t bytes = staging_.size() * sizeof(MeshInstance);
    if (bytes > instanceBufferCapacity_) instanceBufferCapacity_ = std::max(bytes, instanceBufferCapacity_ * 3 / 2);
    // Orphaned each frame so the driver need not wait for the previous frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceBufferCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), staging_.data());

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
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    size_t offset = 0;
    for (int i : used_) {
        const GpuPrimitive& p = primitives_[static_cast<size_t>(i)];
        for (int mirrored = 0; mirrored < 2; ++mirrored) {
            const size_t count = p.instances[mirrored].size();
            if (!count) continue;
            drawRun(p, mirrored != 0, offset, count);
            offset += count;
        }
    }
    glBindVertexArray(0);
}

void ModelBatcher::drawRun(const GpuPrimitive& p, bool mirrored, size_t firstInstance, size_t count) {
    (p.texture ? textured_ : plain_).use();
    if (p.texture) glBindTexture(GL_TEXTURE_2D, p.texture);
    glFrontFace(mirrored ? GL_CCW : GL_CW);
    glBindVertexArray(p.mesh->vertexArray());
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
    glDrawElementsInstanced(GL_TRIANGLES, p.mesh->indexCount(), GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(count));
    ++drawCalls_;
    instancesDrawn_ += static_cast<int>(count);
}

}  // namespace rl
