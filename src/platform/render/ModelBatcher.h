#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/graphics/Model.h"
#include "platform/render/GpuMesh.h"
#include "platform/render/LitProgram.h"
#include "platform/render/Mat4.h"
#include "platform/render/MeshInstance.h"
#include "platform/render/SceneLighting.h"

namespace rl {

// Draws loaded models: each model's primitives are uploaded once (meshes and base colour textures), and every
// primitive seen in a camera's pass is drawn with one instanced call for all its copies, lit and fogged like the
// built-in shapes. Buffers keep their capacity, so steady play allocates nothing here.
class ModelBatcher {
public:
    ModelBatcher();
    ~ModelBatcher();
    ModelBatcher(const ModelBatcher&) = delete;
    ModelBatcher& operator=(const ModelBatcher&) = delete;

    bool init(std::string& error);

    void begin(const Mat4& view, const Mat4& projection, const SceneLighting& lighting);
    // A model (node -1) or one node's subtree, placed by modelView (node's own pose left out), tinted.
    void add(const Model& model, int node, const Mat4& modelView, const Color& tint);
    // Draws what was added; leaves depth test on and blending off.
    void flush();

    int drawCalls() const { return drawCalls_; }
    int instancesDrawn() const { return instancesDrawn_; }
    void resetStats() { drawCalls_ = instancesDrawn_ = 0; }

private:
    struct GpuPrimitive {
        std::unique_ptr<GpuMesh> mesh;
        Color color;
        unsigned int texture = 0;
        std::vector<MeshInstance> instances[2];  // plain, mirrored
    };
    struct GpuModel {
        std::vector<std::vector<int>> meshPrimitives;  // per model mesh: indices into primitives_
        std::vector<unsigned int> textures;
    };

    GpuModel& upload(const Model& model);
    void addNode(const Model& model, const GpuModel& gpu, int node, const Mat4& modelView, const Color& tint);
    void drawRun(const GpuPrimitive& p, bool mirrored, size_t firstInstance, size_t count);

    LitProgram lit_;
    std::unordered_map<uint64_t, GpuModel> models_;  // by Model::serial
    std::vector<GpuPrimitive> primitives_;
    std::vector<int> used_;  // primitives with instances this pass
    std::vector<MeshInstance> staging_;
    unsigned int instanceBuffer_ = 0;
    size_t instanceBufferCapacity_ = 0;
    Mat4 view_, projection_;
    SceneLighting lighting_;
    int drawCalls_ = 0, instancesDrawn_ = 0;
};

}  // namespace rl
