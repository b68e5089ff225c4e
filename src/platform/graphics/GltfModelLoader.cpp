#include "platform/graphics/GltfModelLoader.h"

#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace rl {

namespace {

constexpr size_t kMaxVertices = std::numeric_limits<uint16_t>::max();

bool refuseFile(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
    if (err) *err = "refers to an outside file \"" + path + "\" (everything must be inside the .glb)";
    return false;
}
// Reports every file as there, so that the read below refuses it with a reason naming the outside file.
bool anyFile(const std::string&, void*) {
    return true;
}
std::string samePath(const std::string& path, void*) {
    return path;
}
bool refuseWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err = "writing is not allowed";
    return false;
}

std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
        s.pop_back();
    return s;
}

class Reader {
public:
    Reader(const tinygltf::Model& g, std::string& error) : g_(g), error_(error) {}

    std::shared_ptr<Model> run() {
        auto model = std::make_shared<Model>();
        if (!readImages(*model) || !readMaterials(*model) || !readMeshes(*model) || !readNodes(*model)) return nullptr;
        model->finish();
        return model;
    }

private:
    bool fail(const std::string& message) {
        error_ = message;
        return false;
    }

    // The bytes of element i of an accessor, checked to lie inside its buffer view and buffer.
    bool elements(int accessorIndex, int wantType, const char* what, const uint8_t*& base, size_t& stride,
                  size_t& count, int& componentType) {
        if (accessorIndex < 0 || accessorIndex >= static_cast<int>(g_.accessors.size()))
            return fail(std::string(what) + ": no accessor " + std::to_string(accessorIndex));
        const tinygltf::Accessor& a = g_.accessors[accessorIndex];
        if (a.sparse.isSparse) return fail(std::string(what) + ": sparse accessors are not supported");
        if (a.type != wantType)
            return fail(std::string(what) + ": accessor " + std::to_string(accessorIndex) + " has the wrong type");
        if (a.bufferView < 0 || a.bufferView >= static_cast<int>(g_.bufferViews.size()))
            return fail(std::string(what) + ": accessor " + std::to_string(accessorIndex) + " has no buffer view");
        const tinygltf::BufferView& v = g_.bufferViews[a.bufferView];
        if (v.buffer < 0 || v.buffer >= static_cast<int>(g_.buffers.size()))
            return fail(std::string(what) + ": buffer view " + std::to_string(a.bufferView) + " has no buffer");
        const std::vector<unsigned char>& data = g_.buffers[v.buffer].data;
        const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
        const int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
        if (componentSize <= 0 || components <= 0) return fail(std::string(what) + ": unknown component type");
        const size_t elementSize = static_cast<size_t>(componentSize) * static_cast<size_t>(components);
        stride = v.byteStride ? v.byteStride : elementSize;
        count = a.count;
        componentType = a.componentType;
        if (stride < elementSize) return fail(std::string(what) + ": byte stride smaller than an element");
        if (v.byteOffset > data.size() || v.byteLength > data.size() - v.byteOffset)
            return fail(std::string(what) + ": buffer view " + std::to_string(a.bufferView) + " runs past its buffer");
        if (count > 0) {
            // Overflow-safe form of byteOffset + stride × (count − 1) + elementSize <= byteLength.
            if (a.byteOffset > v.byteLength || elementSize > v.byteLength - a.byteOffset ||
                (count - 1) > (v.byteLength - a.byteOffset - elementSize) / stride)
                return fail(std::string(what) + ": accessor " + std::to_string(accessorIndex) +
                            " runs past its buffer view");
        }
        base = data.data() + v.byteOffset + a.byteOffset;
        return true;
    }

    bool readFloats(int accessor, int type, int n, const char* what, std::vector<float>& out) {
        const uint8_t* base = nullptr;
        size_t stride = 0, count = 0;
        int componentType = 0;
        if (!elements(accessor, type, what, base, stride, count, componentType)) return false;
        if (componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) return fail(std::string(what) + ": expected floats");
        out.resize(count * static_cast<size_t>(n));
        for (size_t i = 0; i < count; ++i) {
            std::memcpy(&out[i * n], base + i * stride, sizeof(float) * static_cast<size_t>(n));
            for (int k = 0; k < n; ++k)
                if (!std::isfinite(out[i * n + k])) return fail(std::string(what) + ": a value is not a finite number");
        }
        return true;
    }

    bool readIndices(int accessor, size_t vertexCount, std::vector<uint32_t>& out) {
        const uint8_t* base = nullptr;
        size_t stride = 0, count = 0;
        int componentType = 0;
        if (!elements(accessor, TINYGLTF_TYPE_SCALAR, "indices", base, stride, count, componentType)) return false;
        out.resize(count);
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* p = base + i * stride;
            uint32_t value = 0;
            switch (componentType) {
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    value = *p;
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t s;
                    std::memcpy(&s, p, 2);
                    value = s;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
                    std::memcpy(&value, p, 4);
                    break;
                default:
                    return fail("indices: expected unsigned integers");
            }
            if (value >= vertexCount) return fail("indices: index " + std::to_string(value) + " past the vertices");
            out[i] = value;
        }
        return true;
    }

    bool readImages(Model& model) {
        for (size_t i = 0; i < g_.images.size(); ++i) {
            const tinygltf::Image& im = g_.images[i];
            const std::string what = "image " + std::to_string(i);
            if (im.image.empty() || im.width <= 0 || im.height <= 0) return fail(what + ": not decoded");
            if (im.bits != 8 || im.component < 1 || im.component > 4) return fail(what + ": expected 8-bit channels");
            const size_t pixels = static_cast<size_t>(im.width) * static_cast<size_t>(im.height);
            if (im.image.size() < pixels * static_cast<size_t>(im.component)) return fail(what + ": too few pixels");
            ModelImage out;
            out.width = im.width;
            out.height = im.height;
            out.rgba.resize(pixels * 4);
            for (size_t p = 0; p < pixels; ++p) {
                const unsigned char* s = &im.image[p * static_cast<size_t>(im.component)];
                uint8_t* d = &out.rgba[p * 4];
                const bool grey = im.component < 3;
                d[0] = s[0];
                d[1] = grey ? s[0] : s[1];
                d[2] = grey ? s[0] : s[2];
                d[3] = im.component == 4 ? s[3] : im.component == 2 ? s[1] : 255;
            }
            model.images.push_back(std::move(out));
        }
        return true;
    }

    bool readMaterials(Model& model) {
        for (size_t i = 0; i < g_.materials.size(); ++i) {
            const tinygltf::Material& m = g_.materials[i];
            ModelMaterial out;
            out.name = m.name;
            const std::vector<double>& f = m.pbrMetallicRoughness.baseColorFactor;
            if (f.size() == 4)
                out.baseColor = Color{static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                                      static_cast<float>(f[3])};
            const int texture = m.pbrMetallicRoughness.baseColorTexture.index;
            if (texture >= 0) {
                if (texture >= static_cast<int>(g_.textures.size()))
                    return fail("material " + std::to_string(i) + ": no texture " + std::to_string(texture));
                const int source = g_.textures[texture].source;
                if (source < 0 || source >= static_cast<int>(model.images.size()))
                    return fail("texture " + std::to_string(texture) + ": no image " + std::to_string(source));
                out.image = source;
            }
            out.transparent = m.alphaMode == "BLEND";
            model.materials.push_back(std::move(out));
        }
        return true;
    }

    bool readPrimitive(const tinygltf::Primitive& p, const std::string& what, const Model& model, ModelPrimitive& out) {
        if (p.mode != TINYGLTF_MODE_TRIANGLES) return fail(what + ": only triangles are supported");
        auto attribute = [&](const char* name) {
            auto it = p.attributes.find(name);
            return it == p.attributes.end() ? -1 : it->second;
        };
        const int positionAccessor = attribute("POSITION");
        if (positionAccessor < 0) return fail(what + ": no POSITION");
        std::vector<float> positions, normals, uvs;
        if (!readFloats(positionAccessor, TINYGLTF_TYPE_VEC3, 3, (what + " POSITION").c_str(), positions)) return false;
        const size_t vertexCount = positions.size() / 3;
        if (vertexCount > kMaxVertices)
            return fail(what + ": " + std::to_string(vertexCount) + " vertices, at most " +
                        std::to_string(kMaxVertices));
        if (int a = attribute("NORMAL"); a >= 0) {
            if (!readFloats(a, TINYGLTF_TYPE_VEC3, 3, (what + " NORMAL").c_str(), normals)) return false;
            if (normals.size() != positions.size()) return fail(what + ": NORMAL and POSITION counts differ");
        }
        if (int a = attribute("TEXCOORD_0"); a >= 0) {
            if (!readFloats(a, TINYGLTF_TYPE_VEC2, 2, (what + " TEXCOORD_0").c_str(), uvs)) return false;
            if (uvs.size() / 2 != vertexCount) return fail(what + ": TEXCOORD_0 and POSITION counts differ");
        }
        std::vector<uint32_t> indices;
        if (p.indices >= 0) {
            if (!readIndices(p.indices, vertexCount, indices)) return false;
        } else {
            for (uint32_t i = 0; i < vertexCount; ++i)
                indices.push_back(i);
        }
        if (indices.size() % 3 != 0) return fail(what + ": index count is not a multiple of 3");
        if (p.material >= static_cast<int>(model.materials.size()))
            return fail(what + ": no material " + std::to_string(p.material));
        out.material = p.material;

        // Mirror X: glTF's right-handed axes to the game's left-handed ones.
        out.vertices.resize(vertexCount);
        for (size_t i = 0; i < vertexCount; ++i) {
            ModelVertex& v = out.vertices[i];
            v = {-positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2], 0, 0, 0, 0, 0};
            if (!normals.empty()) v.nx = -normals[i * 3], v.ny = normals[i * 3 + 1], v.nz = normals[i * 3 + 2];
            if (!uvs.empty()) v.u = uvs[i * 2], v.v = uvs[i * 2 + 1];
            if (i == 0) out.bounds = Bounds{{v.px, v.py, v.pz}, {0, 0, 0}};
            out.bounds.encapsulate({v.px, v.py, v.pz});
        }
        // The mirror turns every triangle inside out; swapping two corners turns it back.
        out.indices.resize(indices.size());
        for (size_t t = 0; t < indices.size(); t += 3) {
            out.indices[t] = static_cast<uint16_t>(indices[t]);
            out.indices[t + 1] = static_cast<uint16_t>(indices[t + 2]);
            out.indices[t + 2] = static_cast<uint16_t>(indices[t + 1]);
        }
        if (normals.empty()) faceNormals(out);
        return true;
    }

    // Without normals in the file, each vertex takes the sum of its triangles' face normals.
    static void faceNormals(ModelPrimitive& p) {
        for (size_t t = 0; t + 2 < p.indices.size(); t += 3) {
            ModelVertex* c[3] = {&p.vertices[p.indices[t]], &p.vertices[p.indices[t + 1]],
                                 &p.vertices[p.indices[t + 2]]};
            const Vector3 a{c[0]->px, c[0]->py, c[0]->pz}, b{c[1]->px, c[1]->py, c[1]->pz},
                d{c[2]->px, c[2]->py, c[2]->pz};
            const Vector3 n = Vector3::cross(b - a, d - a);
            for (ModelVertex* v : c)
                v->nx += n.x, v->ny += n.y, v->nz += n.z;
        }
        for (ModelVertex& v : p.vertices) {
            const Vector3 n = Vector3{v.nx, v.ny, v.nz}.normalized();
            v.nx = n.x, v.ny = n.y, v.nz = n.z;
        }
    }

    bool readMeshes(Model& model) {
        for (size_t m = 0; m < g_.meshes.size(); ++m) {
            ModelMesh mesh;
            mesh.name = g_.meshes[m].name;
            for (size_t p = 0; p < g_.meshes[m].primitives.size(); ++p) {
                ModelPrimitive primitive;
                const std::string what = "mesh " + std::to_string(m) + " primitive " + std::to_string(p);
                if (!readPrimitive(g_.meshes[m].primitives[p], what, model, primitive)) return false;
                mesh.primitives.push_back(std::move(primitive));
            }
            model.meshes.push_back(std::move(mesh));
        }
        return true;
    }

    bool readNodes(Model& model) {
        const size_t n = g_.nodes.size();
        model.nodes.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const tinygltf::Node& src = g_.nodes[i];
            ModelNode& node = model.nodes[i];
            const std::string what = "node " + std::to_string(i) + " \"" + src.name + "\"";
            node.name = src.name;
            if (src.mesh >= static_cast<int>(model.meshes.size()))
                return fail(what + ": no mesh " + std::to_string(src.mesh));
            node.mesh = src.mesh;
            if (!src.matrix.empty())
                return fail(what + ": matrix poses are not supported (write translation, rotation, scale)");
            if (src.translation.size() == 3)
                node.translation = {-static_cast<float>(src.translation[0]), static_cast<float>(src.translation[1]),
                                    static_cast<float>(src.translation[2])};
            if (src.rotation.size() == 4)
                node.rotation = {static_cast<float>(src.rotation[0]), -static_cast<float>(src.rotation[1]),
                                 -static_cast<float>(src.rotation[2]), static_cast<float>(src.rotation[3])};
            if (src.scale.size() == 3)
                node.scale = {static_cast<float>(src.scale[0]), static_cast<float>(src.scale[1]),
                              static_cast<float>(src.scale[2])};
            for (float f :
                 {node.translation.x, node.translation.y, node.translation.z, node.rotation.x, node.rotation.y,
                  node.rotation.z, node.rotation.w, node.scale.x, node.scale.y, node.scale.z})
                if (!std::isfinite(f)) return fail(what + ": a pose value is not a finite number");
            for (int c : src.children) {
                if (c < 0 || c >= static_cast<int>(n)) return fail(what + ": no child node " + std::to_string(c));
                if (model.nodes[c].parent >= 0 || c == static_cast<int>(i))
                    return fail(what + ": node " + std::to_string(c) + " has more than one parent");
                model.nodes[c].parent = static_cast<int>(i);
                node.children.push_back(c);
            }
        }
        for (size_t i = 0; i < n; ++i)
            if (model.nodes[i].parent < 0) model.roots.push_back(static_cast<int>(i));
        // With one parent each, a node no root reaches sits on a cycle.
        size_t reached = 0;
        std::vector<int> stack(model.roots.begin(), model.roots.end());
        while (!stack.empty()) {
            int i = stack.back();
            stack.pop_back();
            ++reached;
            for (int c : model.nodes[i].children)
                stack.push_back(c);
        }
        if (reached != n) return fail("the node tree has a cycle");
        return true;
    }

    const tinygltf::Model& g_;
    std::string& error_;
};

}  // namespace

std::shared_ptr<Model> GltfModelLoader::load(const std::vector<uint8_t>& bytes, std::string& error) {
    if (bytes.size() > std::numeric_limits<unsigned int>::max()) {
        error = "file too large";
        return nullptr;
    }
    try {
        tinygltf::TinyGLTF gltf;
        gltf.SetFsCallbacks({&anyFile, &samePath, &refuseFile, &refuseWrite, nullptr});
        tinygltf::Model g;
        std::string err, warn;
        if (!gltf.LoadBinaryFromMemory(&g, &err, &warn, bytes.data(), static_cast<unsigned int>(bytes.size()), "")) {
            error = trimmed(err.empty() ? "not a glTF binary file" : err);
            return nullptr;
        }
        return Reader(g, error).run();
    } catch (const std::exception& e) {
        error = std::string("cannot be read: ") + e.what();
        return nullptr;
    }
}

}  // namespace rl
