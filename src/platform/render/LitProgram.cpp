#include "platform/render/LitProgram.h"

#include <epoxy/gl.h>

namespace rl {

namespace {

// Built with SHADOWS defined or not: without shadows everything the light does is worked out per vertex and
// only the colour, uv and depth are interpolated (software GL pays per interpolated value and per fragment).
const char* kVertexShader = R"(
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
uniform vec3 uAmbient;        // from above
uniform vec3 uAmbientGround;  // from below
uniform vec3 uUp;             // world up, camera space
out vec4 vColor;  // colour × the light shadows leave alone (all of it without shadows)
out vec2 vUv;
flat out vec4 vUvRect;
flat out float vDetail;  // ground detail layer + 1, 0 for none
out float vDepth;
#ifdef SHADOWS
uniform mat4 uShadowMatrix;  // camera space to shadow map
flat out vec3 vSun;  // colour × the sun's colour: the instance's, the same over the triangle
out vec4 vShadow;    // shadow-map position, and the sun's share (facing and lit flag) in w
#endif
void main() {
    vec4 viewPosition = iModelView * vec4(aPosition, 1.0);
    // Normals go by the inverse transpose, so that stretched shapes keep their faces' true slopes: the cofactor
    // matrix is that times the determinant, whose sign keeps mirrored normals pointing out.
    mat3 m = mat3(iModelView);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vec3 cn = cofactor * aNormal * (dot(m[0], cofactor[0]) < 0.0 ? -1.0 : 1.0);
    float cl = dot(cn, cn);
    vec3 n = cl > 0.0 ? cn * inversesqrt(cl) : vec3(0.0);
    vec3 ambient = mix(vec3(1.0), mix(uAmbientGround, uAmbient, 0.5 + 0.5 * dot(n, uUp)), iParams.x);
    float facing = max(dot(n, uLightDir), 0.0) * iParams.x;
#ifdef SHADOWS
    // The instance's colour under the sun is the same over the whole triangle: flat, so only the facing is
    // interpolated (one value instead of three).
    vColor = vec4(iColor.rgb * ambient, iColor.a);
    vSun = iColor.rgb * uLightColor;
    vShadow = vec4((uShadowMatrix * viewPosition).xyz, facing);
#else
    vColor = vec4(iColor.rgb * (ambient + uLightColor * facing), iColor.a);
#endif
    vUv = aUv * iUvTransform.zw + iUvTransform.xy;
    vUvRect = iUvRect;
    vDetail = iParams.y;
    vDepth = viewPosition.z;
    gl_Position = uProjection * viewPosition;
}
)";

const char* kFragmentShader = R"(
in vec4 vColor;
in vec2 vUv;
flat in vec4 vUvRect;
flat in float vDetail;
in float vDepth;
uniform vec4 uFog;  // start, end, density, mode (0 none, 1 linear, 2 exponential, 3 squared)
uniform vec3 uFogColor;
uniform sampler2D uAtlas;
uniform sampler2DArray uDetail;
#ifdef SHADOWS
flat in vec3 vSun;
in vec4 vShadow;
uniform sampler2DShadow uShadowMap;
#endif
out vec4 fragColor;
void main() {
    vec4 c = vColor;
#ifdef SHADOWS
    float lit = 1.0;
    // Only inside the map and only where the sun reaches: elsewhere the taps would all answer "lit".
    bool inMap = all(greaterThan(vShadow.xyz, vec3(0.0))) && all(lessThan(vShadow.xyz, vec3(1.0)));
    if (inMap && vShadow.w > 0.0) {
        // One filtered comparison: it blends four texels, so the edge fades over a texel (under a pixel at the
        // game's distances). A second one beside it cost a sixth of the frame on software GL for no visible gain.
        lit = texture(uShadowMap, vShadow.xyz);
    }
    c.rgb += vSun * (vShadow.w * lit);
#endif
#ifdef TEXTURED
    c *= texture(uAtlas, vUvRect.xy + fract(vUv) * vUvRect.zw);
#endif
    if (vDetail > 0.5) {
        // Strips (layers 6 on: road lines, ruts, foam) at full strength, the ground's grain at 0.6; foam's alpha
        // says where it is.
        vec4 d = texture(uDetail, vec3(vUv, vDetail - 1.0));
        c.rgb *= mix(vec3(1.0), d.rgb * 2.0, vDetail > 5.5 ? 1.0 : 0.6);
        c.a *= d.a;
    }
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

// Shadow casters: only where the vertex lands; the fragment's depth is all the map keeps.
const char* kDepthVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 iModelView;
uniform mat4 uProjection;
void main() {
    gl_Position = uProjection * iModelView * vec4(aPosition, 1.0);
}
)";

const char* kDepthFragmentShader = R"(#version 330 core
void main() {}
)";

}  // namespace

bool LitProgram::init(std::string& error) {
    for (int v = 0; v < kVariants; ++v) {
        const bool textured = (v & 1) != 0, shadowed = (v & 2) != 0;
        std::string defines = "#version 330 core\n";
        if (textured) defines += "#define TEXTURED 1\n";
        if (shadowed) defines += "#define SHADOWS 1\n";
        const std::string vs = defines + kVertexShader, fs = defines + kFragmentShader;
        if (!programs_[v].build(vs.c_str(), fs.c_str(), error)) return false;
        const GlProgram& p = programs_[v];
        Uniforms& u = uniforms_[v];
        u.projection = p.uniform("uProjection");
        u.lightDir = p.uniform("uLightDir");
        u.lightColor = p.uniform("uLightColor");
        u.ambient = p.uniform("uAmbient");
        u.ambientGround = p.uniform("uAmbientGround");
        u.up = p.uniform("uUp");
        u.fog = p.uniform("uFog");
        u.fogColor = p.uniform("uFogColor");
        u.atlas = p.uniform("uAtlas");
        u.detail = p.uniform("uDetail");
        u.shadowMatrix = p.uniform("uShadowMatrix");
        u.shadowMap = p.uniform("uShadowMap");
    }
    if (!depth_.build(kDepthVertexShader, kDepthFragmentShader, error)) return false;
    depthProjection_ = depth_.uniform("uProjection");
    return true;
}

void LitProgram::setPass(const Mat4& view, const Mat4& projection, const SceneLighting& lighting) const {
    // The light's direction in camera space (the view matrix is a rotation and a move).
    const Vector3 d = (-lighting.lightDirection).normalized();
    const Vector3 toLight{view.at(0, 0) * d.x + view.at(0, 1) * d.y + view.at(0, 2) * d.z,
                          view.at(1, 0) * d.x + view.at(1, 1) * d.y + view.at(1, 2) * d.z,
                          view.at(2, 0) * d.x + view.at(2, 1) * d.y + view.at(2, 2) * d.z};
    depthOnly_ = lighting.depthOnly;
    if (depthOnly_) {
        depth_.use();
        glUniformMatrix4fv(depthProjection_, 1, GL_FALSE, projection.m);
        return;
    }
    shadowed_ = lighting.shadowTexture != 0;
    for (int v = shadowed_ ? 2 : 0; v < (shadowed_ ? 4 : 2); ++v) {
        const Uniforms& u = uniforms_[v];
        programs_[v].use();
        glUniformMatrix4fv(u.projection, 1, GL_FALSE, projection.m);
        glUniform3f(u.lightDir, toLight.x, toLight.y, toLight.z);
        glUniform3f(u.lightColor, lighting.lightColor.r, lighting.lightColor.g, lighting.lightColor.b);
        glUniform3f(u.ambient, lighting.ambientColor.r, lighting.ambientColor.g, lighting.ambientColor.b);
        glUniform3f(u.ambientGround, lighting.ambientGroundColor.r, lighting.ambientGroundColor.g,
                    lighting.ambientGroundColor.b);
        glUniform3f(u.up, view.at(0, 1), view.at(1, 1), view.at(2, 1));
        glUniform4f(u.fog, lighting.fogStart, lighting.fogEnd, lighting.fogDensity,
                    static_cast<float>(static_cast<int>(lighting.fog)));
        glUniform3f(u.fogColor, lighting.fogColor.r, lighting.fogColor.g, lighting.fogColor.b);
        glUniform1i(u.atlas, 0);
        glUniform1i(u.detail, 2);
        if (shadowed_) {
            glUniform1i(u.shadowMap, 1);
            glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, lighting.shadowMatrix.m);
        }
    }
    const bool shadows = shadowed_;
    // Unit 1 holds the map only while it is sampled: during the map's own pass it is the framebuffer's target.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows ? lighting.shadowTexture : 0);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D_ARRAY, lighting.detailTexture);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace rl
