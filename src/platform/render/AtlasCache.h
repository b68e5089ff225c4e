#pragma once
// The painted sprites and the baked font, kept on disk between runs: painting and baking cost about half a second
// at every windowed start. The file is keyed by what the atlas is made from (this program's build, the font file,
// the atlas and bake sizes), so a rebuilt game or another font makes a new one; a file that does not read back
// whole is ignored and rebuilt.
#include <string>

namespace rl {

class Font;
class SpriteAtlas;

class AtlasCache {
public:
    // The description of the inputs the cache file is keyed by.
    static std::string key(const std::string& fontFile, int atlasSize);
    // The file for a key inside cacheDir.
    static std::string fileFor(const std::string& cacheDir, const std::string& key);
    // Fills the atlas and loads the font from the file; false (both untouched) when it is missing, stale or broken.
    static bool load(const std::string& file, const std::string& key, const std::string& fontFile, SpriteAtlas& atlas,
                     Font& font);
    // Writes the file (through a temporary name, so a reader never sees half of it) and removes the atlas files of
    // other keys beside it; false when it could not write.
    static bool save(const std::string& file, const std::string& key, const SpriteAtlas& atlas, const Font& font);
};

}  // namespace rl
