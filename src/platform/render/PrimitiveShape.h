#pragma once

namespace rl {

// The meshes the renderer knows; the scene's mesh kinds map onto these.
enum class PrimitiveShape { Cube, Sphere, Cylinder, Capsule, Cone, Plane, Quad, Count };

}  // namespace rl
