#include "platform/render/MeshBatcher.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

#include "platform/render/PrimitiveMeshes.h"

namespace rl {

MeshBatcher::MeshBatcher() = default;

MeshBatcher::~MeshBatcher() {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

bool MeshBatcher::init(std::string& error) {
    if (!lit_.init(error)) return false;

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
    flushOpaque();
    flushTransparent();
}

void MeshBatcher::flushOpaque() {
    transparentPending_ = false;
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

    lit_.setPass(view_, projection_, lighting_);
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
    glBindVertexArray(0);
    transparentOffset_ = offset;
    transparentPending_ = !transparent_.empty();
}

void MeshBatcher::flushTransparent() {
    if (!transparentPending_) return;
    transparentPending_ = false;
    const size_t offset = transparentOffset_;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    {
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
    lit_.program(textured).use();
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
