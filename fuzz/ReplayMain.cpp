// Runs a fuzz target without libFuzzer: every file of its seed corpus, then a fixed number of inputs mutated from
// them with a seeded generator. Built with the ordinary compiler next to the tests, so CI exercises every target on
// each run (under the sanitizers too) without building the libFuzzer targets; scripts/fuzz does the real fuzzing.
//   fuzz_replay_<target> CORPUS_DIR MUTATIONS
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void run(const Bytes& input) {
    LLVMFuzzerTestOneInput(input.empty() ? nullptr : input.data(), input.size());
}

// One to four edits of the kinds that break parsers: a changed byte, an inserted one, a cut run, a repeated run.
Bytes mutate(Bytes b, std::mt19937& random) {
    const int edits = std::uniform_int_distribution<int>(1, 4)(random);
    for (int e = 0; e < edits; ++e) {
        const size_t at = b.empty() ? 0 : std::uniform_int_distribution<size_t>(0, b.size() - 1)(random);
        const auto byte = static_cast<uint8_t>(std::uniform_int_distribution<int>(0, 255)(random));
        switch (std::uniform_int_distribution<int>(0, 3)(random)) {
            case 0:
                if (!b.empty()) b[at] = byte;
                break;
            case 1:
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(std::min(at, b.size())), byte);
                break;
            case 2: {
                const size_t n = std::min<size_t>(b.size() - std::min(at, b.size()), 1 + byte % 16);
                b.erase(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + n));
                break;
            }
            default: {
                const size_t n = std::min<size_t>(b.size() - std::min(at, b.size()), 1 + byte % 32);
                const Bytes run(b.begin() + static_cast<std::ptrdiff_t>(at),
                                b.begin() + static_cast<std::ptrdiff_t>(at + n));
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), run.begin(), run.end());
                break;
            }
        }
    }
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR MUTATIONS\n", argv[0]);
        return 2;
    }
    std::vector<Bytes> corpus;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1], ec))
        if (entry.is_regular_file()) corpus.push_back(readFile(entry.path()));
    if (ec || corpus.empty()) {
        std::fprintf(stderr, "fuzz replay: no seed files in %s\n", argv[1]);
        return 2;
    }
    for (const Bytes& seed : corpus)
        run(seed);
    const long mutations = std::strtol(argv[2], nullptr, 10);
    std::mt19937 random(12345);
    for (long i = 0; i < mutations; ++i)
        run(mutate(corpus[std::uniform_int_distribution<size_t>(0, corpus.size() - 1)(random)], random));
    std::printf("fuzz replay: %zu seeds and %ld mutated inputs, no failure\n", corpus.size(), mutations);
    return 0;
}
