#pragma once
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/GlProgram.h"

namespace rl {

class Camera;

// The sky behind everything a Skybox camera draws: a gradient from a pale horizon (the fog colour when fog is on,
// so the far ground melts into it) up to the sky colour overhead, a darker band below the horizon, and the sun's
// glow where the directional light comes from. A coarse grid at the far plane, drawn after the opaque surfaces
// with the depth test on, so only the pixels nothing covers are shaded.
class SkyPass {
public:
    SkyPass() = default;
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    bool init(std::string& error);
    // towardsSun: unit vector from the scene to the sun (world space); sunColor black for no sun.
    void draw(const Camera& camera, const Color& zenith, const Color& horizon, const Vector3& towardsSun,
              const Color& sunColor);

private:
    GlProgram program_;
    unsigned int vao_ = 0;
    int right_ = -1, up_ = -1, forward_ = -1, zenith_ = -1, horizon_ = -1, sun_ = -1, sunColor_ = -1, grid_ = -1;
};

}  // namespace rl
