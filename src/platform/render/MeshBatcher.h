#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/GpuMesh.h"
#include "platform/render/LitProgram.h"
#include "platform/render/Mat4.h"
#include "platform/render/MeshInstance.h"
#include "platform/render/PrimitiveShape.h"
#include "platform/render/SceneLighting.h"

namespace rl {

// Draws primitives in as few calls as possible: instances are gathered per mesh, detail level, texturing and
// winding and drawn with one instanced call each; transparent ones follow, back to front, in runs of the same
// mesh. Round shapes have a coarser mesh for when they are small on screen (software GL pays per vertex).
// Buffers keep their capacity between frames, so steady play allocates nothing here.
class MeshBatcher {
public:
    MeshBatcher();
    ~MeshBatcher();
    MeshBatcher(const MeshBatcher&) = delete;
    MeshBatcher& operator=(const MeshBatcher&) = delete;

    bool init(std::string& error);
    // The atlas texture the textured draws sample.
    void setAtlasTexture(unsigned int texture) { atlasTexture_ = texture; }

    // Below this many pixels across, round shapes draw with their coarse mesh.
    static constexpr float coarseBelowPixels = 40;

    // Starts a camera's pass; instances carry their model-view matrices, so only the camera's rotation is needed
    // here (for the light's direction).
    void begin(const Mat4& view, const Mat4& projection, const SceneLighting& lighting);
    // `textured` samples the atlas at the instance's uvRect; viewDepth orders the transparent ones; `coarse`
    // picks the coarse mesh where the shape has one.
    void add(PrimitiveShape shape, const MeshInstance& instance, bool transparent, bool textured, float viewDepth,
             bool coarse = false);
    // Draws everything added since begin; leaves depth test on and blending off.
    void flush();
    // The same in two steps, so something can be drawn between the opaque and the transparent surfaces.
    void flushOpaque();
    void flushTransparent();

    int drawCalls() const { return drawCalls_; }
    int instancesDrawn() const { return instancesDrawn_; }
    void resetStats() { drawCalls_ = instancesDrawn_ = 0; }
    const MeshData& meshData(PrimitiveShape shape, bool coarse = false) const {
        return meshData_[static_cast<int>(shape) * 2 + (coarse ? 1 : 0)];
    }

private:
    static constexpr int kShapes = static_cast<int>(PrimitiveShape::Count);
    static constexpr int kMeshes = kShapes * 2;   // shape × detail
    static constexpr int kBuckets = kMeshes * 4;  // mesh × textured × mirrored
    struct TransparentEntry {
        float depth;
        int bucket;
        int index;  // into transparentInstances_
    };

    void drawRun(int bucket, size_t firstInstance, size_t count);
    static int bucketOf(int mesh, bool textured, bool mirrored);

    LitProgram lit_;
    std::array<MeshData, kMeshes> meshData_;
    std::array<std::unique_ptr<GpuMesh>, kMeshes> meshes_;
    std::array<std::vector<MeshInstance>, kBuckets> opaque_;
    std::vector<MeshInstance> transparentInstances_;
    std::vector<TransparentEntry> transparent_;
    std::vector<MeshInstance> staging_;
    unsigned int instanceBuffer_ = 0;
    size_t instanceBufferCapacity_ = 0;
    unsigned int atlasTexture_ = 0;
    size_t transparentOffset_ = 0;  // where the transparent instances start in the buffer
    bool transparentPending_ = false;
    Mat4 view_, projection_;
    SceneLighting lighting_;
    int drawCalls_ = 0, instancesDrawn_ = 0;
};

}  // namespace rl
