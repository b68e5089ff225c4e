#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Model.h"

namespace rl {

// Reads a binary glTF 2.0 file (.glb) held in memory into a Model in the game's axes: glTF's right-handed axes
// are mirrored on X (and triangle winding turned) so +X is right. Everything must be inside the file: external
// buffers and images are refused, so a model can never make the game read another file. Every accessor is
// checked against its buffer before it is read; a bad file gives null and a reason, never a crash.
class GltfModelLoader {
public:
    static std::shared_ptr<Model> load(const std::vector<uint8_t>& bytes, std::string& error);
};

}  // namespace rl
