#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../content/ContentTestFiles.h"
#include "platform/content/Resources.h"
#include "platform/content/TemplateLoader.h"
#include "platform/graphics/GltfModelLoader.h"
#include "platform/graphics/ModelLibrary.h"

namespace rl::test {
namespace {

// A .glb from a JSON chunk and a binary chunk, each padded as the format asks.
std::vector<uint8_t> glb(std::string json, std::string bin) {
    while (json.size() % 4)
        json += ' ';
    while (bin.size() % 4)
        bin += '\0';
    std::string out;
    auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    const size_t total = 12 + 8 + json.size() + (bin.empty() ? 0 : 8 + bin.size());
    out += "glTF";
    u32(2), u32(static_cast<uint32_t>(total)), u32(static_cast<uint32_t>(json.size())), u32(0x4E4F534A);
    out += json;
    if (!bin.empty()) {
        u32(static_cast<uint32_t>(bin.size())), u32(0x004E4942);
        out += bin;
    }
    return std::vector<uint8_t>(out.begin(), out.end());
}

// One triangle (x = 1, 0, 0 / 0, 1, 0 / 0, 0, 1) with u16 indices 0 1 2 after 36 bytes of positions.
std::string triangleBin(uint16_t lastIndex = 2) {
    const float positions[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const uint16_t indices[3] = {0, 1, lastIndex};
    std::string bin(sizeof positions + sizeof indices, '\0');
    std::memcpy(bin.data(), positions, sizeof positions);
    std::memcpy(bin.data() + sizeof positions, indices, sizeof indices);
    return bin;
}

std::string triangleJson(const std::string& accessors, const std::string& nodes, const std::string& extra = "") {
    return R"({"asset": {"version": "2.0"},
               "buffers": [{"byteLength": 44}],
               "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                               {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
               "accessors": )" +
           accessors + R"(,
               "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
               "nodes": )" +
           nodes + extra + "}";
}

const std::string kGoodAccessors =
    R"([{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
        {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}])";

TEST(GltfModels, AModelComesIntoTheGamesAxesWithItsTreeAndBounds) {
    const std::string nodes = R"([{"name": "Body", "mesh": 0, "children": [1]},
        {"name": "Rotor", "mesh": 0, "translation": [2, 3, 4], "rotation": [0, 0.7071068, 0, 0.7071068]}])";
    std::string error;
    auto model = GltfModelLoader::load(glb(triangleJson(kGoodAccessors, nodes), triangleBin()), error);
    ASSERT_TRUE(model) << error;
    ASSERT_EQ(model->nodes.size(), 2u);
    EXPECT_EQ(model->roots, std::vector<int>{0});
    EXPECT_EQ(model->findNode("Rotor"), 1);
    EXPECT_EQ(model->findNode("Tail"), -1);
    EXPECT_EQ(model->nodes[1].parent, 0);
    // Mirrored on X: glTF's +X is the game's -X; a yaw keeps its look but turns the other way.
    EXPECT_FLOAT_EQ(model->nodes[1].translation.x, -2);
    EXPECT_FLOAT_EQ(model->nodes[1].rotation.y, -0.7071068f);
    const ModelPrimitive& p = model->meshes[0].primitives[0];
    EXPECT_FLOAT_EQ(p.vertices[0].px, -1);
    // Winding turned with the mirror, and the normal computed from it still points out (towards +x+y+z here,
    // which is -x+y+z after the mirror).
    EXPECT_EQ(p.indices, (std::vector<uint16_t>{0, 2, 1}));
    EXPECT_LT(p.vertices[0].nx, 0);
    EXPECT_GT(p.vertices[0].ny, 0);
    // Body's subtree: its triangle plus the rotor's, turned 90 degrees and moved by (-2, 3, 4).
    const Bounds b = model->nodeBounds(0);
    EXPECT_NEAR(b.max().y, 4, 1e-5);
    EXPECT_NEAR(b.min().x, -2 - 1, 1e-5);
    EXPECT_NEAR(model->bounds().max().z, 4, 1e-5);
}

TEST(GltfModels, BrokenFilesAreRefusedWithAReason) {
    const std::string oneNode = R"([{"name": "A", "mesh": 0}])";
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;  // part of the error
    };
    const std::vector<uint8_t> good = glb(triangleJson(kGoodAccessors, oneNode), triangleBin());
    std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<uint8_t> badMagic = good;
    badMagic[0] = 'x';
    const Case cases[] = {
        {"empty", {}, "Too short"},
        {"not glTF", std::vector<uint8_t>(64, 7), "Invalid magic"},
        {"cut short", truncated, "Invalid glTF binary"},
        {"bad magic", badMagic, "Invalid magic"},
        {"JSON syntax", glb("{\"asset\": ", {}), ""},
        {"accessor past its view",
         glb(triangleJson(R"([{"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3"},
                              {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}])",
                          oneNode),
             triangleBin()),
         "runs past its buffer view"},
        {"accessor offset past its view",
         glb(triangleJson(R"([{"bufferView": 0, "byteOffset": 40, "componentType": 5126, "count": 1, "type": "VEC3"},
                              {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}])",
                          oneNode),
             triangleBin()),
         "runs past its buffer view"},
        {"index past the vertices", glb(triangleJson(kGoodAccessors, oneNode), triangleBin(9)),
         "index 9 past the vertices"},
        {"positions of the wrong type",
         glb(triangleJson(R"([{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC2"},
                              {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}])",
                          oneNode),
             triangleBin()),
         "wrong type"},
        {"missing mesh", glb(triangleJson(kGoodAccessors, R"([{"name": "A", "mesh": 5}])"), triangleBin()),
         "no mesh 5"},
        {"node cycle",
         glb(triangleJson(kGoodAccessors, R"([{"name": "A", "children": [1]}, {"name": "B", "children": [0]}])"),
             triangleBin()),
         "cycle"},
        {"two parents",
         glb(triangleJson(kGoodAccessors, R"([{"name": "A", "children": [2]}, {"name": "B", "children": [2]},
                                              {"name": "C"}])"),
             triangleBin()),
         "more than one parent"},
        {"outside buffer file",
         glb(R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 4, "uri": "../../secret.bin"}]})", {}),
         "outside file"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto model = GltfModelLoader::load(c.bytes, error);
        EXPECT_FALSE(model) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(GltfModels, ContentNamesModelsAndNodesAndMistakesNameFileObjectAndReason) {
    ContentTestFiles files;
    const std::string nodes = R"([{"name": "Body", "mesh": 0}, {"name": "Twin", "mesh": 0}, {"name": "Twin"}])";
    const std::vector<uint8_t> good = glb(triangleJson(kGoodAccessors, nodes), triangleBin());
    files.write("models/thing.glb", std::string(good.begin(), good.end()));
    files.write("models/broken.glb", "glTF but not really, and long enough");
    files.write("prefabs/ok.json", R"({"name": "Ok", "children": [
        {"name": "Whole", "components": [{"type": "ModelRenderer", "model": "models/thing"}]},
        {"name": "Part", "components": [{"type": "ModelRenderer", "model": "models/thing:Body"}]}]})");
    struct Case {
        const char* model;
        const char* problem;
    };
    const Case cases[] = {
        {"models/nope", "prefabs/bad: Bad: ModelRenderer.model: no model file \"models/nope.glb\""},
        {"models/broken",
         "prefabs/bad: Bad: ModelRenderer.model: model file \"models/broken.glb\": Invalid glTF binary."},
        {"models/thing:Rotor", "prefabs/bad: Bad: ModelRenderer.model: model \"models/thing\" has no node \"Rotor\""},
        {"models/thing:Twin",
         "prefabs/bad: Bad: ModelRenderer.model: model \"models/thing\" has several nodes named \"Twin\""},
        {"models/thing:",
         "prefabs/bad: Bad: ModelRenderer.model: empty node name in \"models/thing:\" (write \"path\" or "
         "\"path:Node\")"},
        {"../models/thing",
         "prefabs/bad: Bad: ModelRenderer.model: bad resource path \"../models/thing\": \"..\" parts are not allowed"},
    };
    Resources resources(files.root());
    TemplateLoader loader(resources);
    EXPECT_TRUE(loader.validate("prefabs/ok").empty());
    for (const Case& c : cases) {
        files.write(
            "prefabs/bad.json",
            std::string(R"({"name": "Bad", "components": [{"type": "ModelRenderer", "model": ")") + c.model + "\"}]}");
        resources.clearCache();
        std::vector<std::string> lines;
        for (const ContentProblem& p : loader.validate("prefabs/bad"))
            lines.push_back(p.core());
        EXPECT_EQ(lines, std::vector<std::string>{c.problem}) << c.model;
    }
}

TEST(GltfModels, EveryShippedModelLoads) {
    const std::filesystem::path dir = std::filesystem::path(ROTORLINE_SOURCE_DIR) / "content/models";
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".glb") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        auto model = GltfModelLoader::load(bytes, error);
        EXPECT_TRUE(model) << entry.path().filename() << ": " << error;
        if (model) {
            EXPECT_GT(model->bounds().extents.magnitude(), 0) << entry.path().filename();
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// The committed models are what the generator makes: regenerated into a temp folder, every file matches byte for
// byte. Needs Node and the generator's packages (scripts/setup installs both); skipped without them.
TEST(GltfModels, TheGeneratorRebuildsTheCommittedModelsByteForByte) {
    namespace fs = std::filesystem;
    const fs::path tools = fs::path(ROTORLINE_SOURCE_DIR) / "tools/models";
    if (!fs::exists(tools / "node_modules/@gltf-transform/core") || std::system("node --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "node or tools/models/node_modules missing (run scripts/setup)";
    ContentTestFiles out;
    const std::string command = "node '" + (tools / "generate.mjs").string() + "' '" + out.root() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto read = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const fs::path committed = fs::path(ROTORLINE_SOURCE_DIR) / "content/models";
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(out.root())) {
        const fs::path mine = committed / entry.path().filename();
        ASSERT_TRUE(fs::exists(mine)) << entry.path().filename() << " is generated but not committed";
        EXPECT_TRUE(read(entry.path()) == read(mine)) << entry.path().filename() << " differs from the generator's";
        ++compared;
    }
    for (const auto& entry : fs::directory_iterator(committed))
        EXPECT_TRUE(fs::exists(fs::path(out.root()) / entry.path().filename()))
            << entry.path().filename() << " is committed but no longer generated";
    EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace rl::test
