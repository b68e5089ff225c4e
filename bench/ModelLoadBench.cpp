// Reading every shipped model from disk and parsing it, as the first level's load does (the library caches them
// afterwards). The start-up budget allows well under 100 ms for all of them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/graphics/ModelLibrary.h"

namespace rl::bench {

static void BM_LoadEveryShippedModel(benchmark::State& state) {
    const std::string root = std::string(ROTORLINE_SOURCE_DIR) + "/content";
    std::vector<std::string> paths;
    for (const auto& e : std::filesystem::directory_iterator(root + "/models"))
        if (e.path().extension() == ".glb") paths.push_back("models/" + e.path().stem().string());
    for (auto _ : state) {
        ModelLibrary library;
        size_t vertices = 0;
        for (const std::string& p : paths) {
            ModelLibrary::Loaded l = library.load(p, root);
            if (l.model)
                for (const ModelMesh& m : l.model->meshes)
                    for (const ModelPrimitive& prim : m.primitives)
                        vertices += prim.vertices.size();
        }
        benchmark::DoNotOptimize(vertices);
    }
    state.counters["models"] = static_cast<double>(paths.size());
}
BENCHMARK(BM_LoadEveryShippedModel)->Unit(benchmark::kMillisecond);

}  // namespace rl::bench
