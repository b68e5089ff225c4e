#pragma once
#include "platform/render/MeshData.h"

namespace rl {

// A mesh uploaded once: vertex array with position, normal and uv at attribute locations 0, 1 and 2.
class GpuMesh {
public:
    GpuMesh() = default;
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void upload(const MeshData& data);
    unsigned int vertexArray() const { return vao_; }
    int indexCount() const { return indexCount_; }
    int vertexCount() const { return vertexCount_; }

private:
    unsigned int vao_ = 0, vbo_ = 0, ebo_ = 0;
    int indexCount_ = 0, vertexCount_ = 0;
};

}  // namespace rl
