/*
 * Saves the atlas pixels, the sprite layout and the baked glyphs as one binary file and reads them
 * back in place of painting and baking. A caller makes a key, turns it into a file name with
 * fileFor and tries load; when that fails it builds the atlas and font itself and calls save. The
 * full key is stored in the file and compared on load. save and load must handle the same fields
 * in the same order, since no field carries a tag.
 */
#include "platform/render/AtlasCache.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <type_traits>
#include <vector>

#include "platform/render/Font.h"
#include "platform/render/SpriteAtlas.h"

namespace rl {
namespace {

constexpr char kMagic[8] = {'R', 'L', 'A', 'T', 'L', 'A', 'S', '1'};
// Upper bound for the counts and text lengths read from a file, 1048576, so a damaged number is
// refused before a resize tries to allocate for it.
constexpr uint32_t kMaxCount = 1u << 20;

// Joins size and modification time in clock ticks as size@ticks. A file that cannot be examined
// gives "?", so a key can still be made.
std::string fileStamp(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return "?";
    const auto time = std::filesystem::last_write_time(path, ec);
    if (ec) return "?";
    return std::to_string(size) + "@" + std::to_string(time.time_since_epoch().count());
}

// The product wraps at 64 bits and two keys may share a hash; load settles that by comparing the
// stored key, so the hash only has to pick a file name.
uint64_t fnv1a(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

class Writer {
public:
    explicit Writer(std::ofstream& out) : out_(out) {}
    // Writes the bytes as they lie in memory, in this build's layout and byte order; the program's
    // stamp in the key ties the file to that build.
    template <class T>
    void pod(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        out_.write(reinterpret_cast<const char*>(&v), sizeof v);
    }
    // The length goes first as four bytes, so "abc" takes 7 bytes and needs no terminator.
    void text(const std::string& s) {
        pod(static_cast<uint32_t>(s.size()));
        out_.write(s.data(), static_cast<std::streamsize>(s.size()));
    }

private:
    std::ofstream& out_;
};

class Reader {
public:
    explicit Reader(std::ifstream& in) : in_(in) {}
    template <class T>
    bool pod(T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        return static_cast<bool>(in_.read(reinterpret_cast<char*>(&v), sizeof v));
    }
    bool count(uint32_t& n) { return pod(n) && n <= kMaxCount; }
    bool text(std::string& s) {
        uint32_t n = 0;
        if (!count(n)) return false;
        s.resize(n);
        return static_cast<bool>(in_.read(s.data(), n));
    }
    bool bytes(std::vector<uint8_t>& v, size_t n) {
        v.resize(n);
        return static_cast<bool>(in_.read(reinterpret_cast<char*>(v.data()), static_cast<std::streamsize>(n)));
    }
    bool atEnd() { return in_.peek() == std::char_traits<char>::eof(); }

private:
    std::ifstream& in_;
};

}  // namespace

std::string AtlasCache::key(const std::string& fontFile, int atlasSize) {
    // The program itself stands for the painting and baking code: any rebuild changes its size or time.
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return "program " + (ec ? std::string("?") : self.string() + " " + fileStamp(self)) + "; font " + fontFile + " " +
           fileStamp(fontFile) + "; atlas " + std::to_string(atlasSize) + "; bake " + std::to_string(Font::bakeSize) +
           "/" + std::to_string(Font::sdfPadding);
}

std::string AtlasCache::fileFor(const std::string& cacheDir, const std::string& key) {
    char name[40];
    // 6 + 16 + 4 characters and the terminator make 27, which fits in the 40.
    std::snprintf(name, sizeof name, "atlas-%016llx.bin", static_cast<unsigned long long>(fnv1a(key)));
    return cacheDir + "/" + name;
}

bool AtlasCache::load(const std::string& file, const std::string& key, const std::string& fontFile, SpriteAtlas& atlas,
                      Font& font) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    Reader r(in);
    char magic[sizeof kMagic];
    std::string savedKey;
    int32_t size = 0;
    if (!r.pod(magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0 || !r.text(savedKey) || savedKey != key ||
        !r.pod(size) || size != atlas.size())
        return false;
    // From here the data goes into locals, so a file that ends early is refused before the font or
    // the atlas is changed.
    SpriteAtlas::Layout layout;
    uint32_t sprites = 0;
    if (!r.pod(layout.shelfX) || !r.pod(layout.shelfY) || !r.pod(layout.shelfHeight) || !r.count(sprites)) return false;
    layout.sprites.resize(sprites);
    for (auto& [name, sprite] : layout.sprites)
        if (!r.text(name) || !r.pod(sprite)) return false;
    Font::Baked baked;
    uint32_t glyphs = 0;
    if (!r.pod(baked.scale) || !r.pod(baked.ascent) || !r.pod(baked.descent) || !r.pod(baked.lineGap) ||
        !r.pod(baked.fallback) || !r.count(glyphs))
        return false;
    baked.glyphs.resize(glyphs);
    for (auto& [cp, glyph] : baked.glyphs)
        if (!r.pod(cp) || !r.pod(glyph)) return false;
    std::vector<uint8_t> pixels;
    // The file does not state the number of pixel bytes: it comes from the atlas, whose size was
    // compared above. A byte left over means the file is not what save wrote.
    if (!r.bytes(pixels, atlas.pixels().size()) || !r.atEnd()) return false;
    std::string error;
    if (!font.loadBaked(fontFile, baked, error)) return false;
    return atlas.restore(std::move(layout), std::move(pixels));
}

bool AtlasCache::save(const std::string& file, const std::string& key, const SpriteAtlas& atlas, const Font& font) {
    std::error_code ec;
    const std::filesystem::path target(file);
    std::filesystem::create_directories(target.parent_path(), ec);
    // Lies in the target's own directory, so the rename stays within one file system and replaces
    // an old file in one step. The process id keeps two running copies from writing to the same
    // temporary file.
    const std::string temporary = file + ".tmp." + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        Writer w(out);
        w.pod(kMagic);
        w.text(key);
        w.pod(static_cast<int32_t>(atlas.size()));
        const SpriteAtlas::Layout layout = atlas.layout();
        w.pod(layout.shelfX);
        w.pod(layout.shelfY);
        w.pod(layout.shelfHeight);
        w.pod(static_cast<uint32_t>(layout.sprites.size()));
        for (const auto& [name, sprite] : layout.sprites) {
            w.text(name);
            w.pod(sprite);
        }
        const Font::Baked baked = font.baked();
        w.pod(baked.scale);
        w.pod(baked.ascent);
        w.pod(baked.descent);
        w.pod(baked.lineGap);
        w.pod(baked.fallback);
        w.pod(static_cast<uint32_t>(baked.glyphs.size()));
        for (const auto& [cp, glyph] : baked.glyphs) {
            w.pod(cp);
            w.pod(glyph);
        }
        out.write(reinterpret_cast<const char*>(atlas.pixels().data()),
                  static_cast<std::streamsize>(atlas.pixels().size()));
        // Pushes the buffered bytes out before the check, so a write that fails late is noticed
        // before the rename. The stream then closes at the end of this block.
        out.flush();
        if (!out) {
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    // Files of earlier builds or fonts will not be read again: 16 MB each, so they go.
    for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        // A temporary file ends in ".tmp." and a process id, so its extension is not ".bin" and
        // another process's unfinished file is left alone.
        if (entry.path() != target && name.rfind("atlas-", 0) == 0 && entry.path().extension() == ".bin") {
            std::error_code ignored;
            std::filesystem::remove(entry.path(), ignored);
        }
    }
    return true;
}

}  // namespace rl
