#pragma once
#include <string>

#include "platform/render/GlProgram.h"
#include "platform/render/Mat4.h"
#include "platform/render/SceneLighting.h"

namespace rl {

// The shaders every lit surface draws with (built-in shapes and models): per-instance model-view, colour, atlas
// rectangle and lit flag; light per vertex (software GL pays per fragment), fog and the sun's shadow per fragment.
// One plain and one textured program share the uniforms set once per pass.
class LitProgram {
public:
    bool init(std::string& error);
    // Sets the pass's uniforms on both programs and binds the shadow map (texture unit 1) when the lighting has one.
    void setPass(const Mat4& view, const Mat4& projection, const SceneLighting& lighting) const;
    // The program for a draw: with or without the shadow map as the pass says; in a depth-only pass (a shadow
    // map) the one that only places vertices.
    const GlProgram& program(bool textured) const {
        return depthOnly_ ? depth_ : programs_[(textured ? 1 : 0) + (shadowed_ ? 2 : 0)];
    }

private:
    static constexpr int kVariants = 4;  // textured × shadowed
    struct Uniforms {
        int projection, lightDir, lightColor, ambient, ambientGround, up, fog, fogColor, atlas, detail, shadowMatrix,
            shadowMap;
    };
    GlProgram programs_[kVariants], depth_;
    Uniforms uniforms_[kVariants]{};
    int depthProjection_ = -1;
    mutable bool depthOnly_ = false, shadowed_ = false;
};

}  // namespace rl
