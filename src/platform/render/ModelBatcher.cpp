#include "platform/render/ModelBatcher.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

#include "platform/render/MeshData.h"

namespace rl {

ModelBatcher::ModelBatcher() = default;

ModelBatcher::~ModelBatcher() {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    for (auto& [serial, model] : models_)
        if (!model.textures.empty())
            glDeleteTextures(static_cast<GLsizei>(model.textures.size()), model.textures.data());
}

bool ModelBatcher::init(std::string& error) {
    if (!lit_.init(error)) return false;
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

    lit_.setPass(view_, projection_, lighting_);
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
    lit_.program(p.texture != 0).use();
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
