#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/render/AtlasCache.h"
#include "platform/render/Font.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteLibrary.h"

namespace rl {
namespace {

namespace fs = std::filesystem;

// One painted and baked atlas, saved once, shared by the cases (painting and baking take a while).
struct AtlasCacheFiles : testing::Test {
    static inline std::unique_ptr<SpriteAtlas> built;
    static inline std::unique_ptr<Font> builtFont;
    static inline std::string fontFile, dir, file, key;

    static void SetUpTestSuite() {
        fontFile = Font::findFontFile("DejaVu Sans");
        ASSERT_FALSE(fontFile.empty());
        built = std::make_unique<SpriteAtlas>();
        builtFont = std::make_unique<Font>();
        SpriteLibrary::paintAll(*built);
        std::string error;
        ASSERT_TRUE(builtFont->load(fontFile, *built, error)) << error;
        dir = (fs::temp_directory_path() / ("rl-atlas-cache-" + std::to_string(::getpid()))).string();
        key = AtlasCache::key(fontFile, built->size());
        file = AtlasCache::fileFor(dir + "/nested", key);
        ASSERT_TRUE(AtlasCache::save(file, key, *built, *builtFont));
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(dir, ec);
        built.reset();
        builtFont.reset();
    }
};

TEST_F(AtlasCacheFiles, ALoadedAtlasAndFontAreTheOnesThatWereSaved) {
    SpriteAtlas atlas;
    Font font;
    ASSERT_TRUE(AtlasCache::load(file, key, fontFile, atlas, font));
    EXPECT_TRUE(atlas.pixels() == built->pixels());
    EXPECT_EQ(atlas.spriteNames().size(), built->spriteNames().size());
    for (const std::string& name : built->spriteNames()) {
        const SpriteAtlas::Sprite* s = atlas.find(name);
        ASSERT_NE(s, nullptr) << name;
        const SpriteAtlas::Sprite& b = *built->find(name);
        EXPECT_EQ(s->region.x, b.region.x) << name;
        EXPECT_EQ(s->region.y, b.region.y) << name;
        EXPECT_EQ(s->border, b.border) << name;
        EXPECT_EQ(s->u1, b.u1) << name;
    }
    // Later pictures pack after what was there, as in a built atlas.
    const SpriteAtlas::Region next = atlas.allocate(30, 30), builtNext = built->allocate(30, 30);
    EXPECT_EQ(next.x, builtNext.x);
    EXPECT_EQ(next.y, builtNext.y);
    for (uint32_t cp : {U'A', U'g', U'?', U'0', U'é', U'€'}) {
        const Font::Glyph& a = font.glyph(cp);
        const Font::Glyph& b = builtFont->glyph(cp);
        EXPECT_EQ(a.advance, b.advance) << cp;
        EXPECT_EQ(a.x0, b.x0) << cp;
        EXPECT_EQ(a.v1, b.v1) << cp;
        EXPECT_EQ(a.visible, b.visible) << cp;
    }
    EXPECT_EQ(font.glyph(0x10FFFF).advance, builtFont->glyph(0x10FFFF).advance);  // the fallback
    EXPECT_EQ(font.lineHeight(), builtFont->lineHeight());
    EXPECT_EQ(font.kerning('A', 'V'), builtFont->kerning('A', 'V'));
}

TEST_F(AtlasCacheFiles, AStaleOrBrokenFileIsRefusedAndLeavesTheAtlasAlone) {
    const std::string bad = dir + "/bad.bin";
    struct Case {
        const char* name;
        std::function<void()> make;  // writes bad from the good file
        std::string key;
    };
    auto copyWith = [&](std::function<void(std::string&)> change) {
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        change(bytes);
        std::ofstream(bad, std::ios::binary | std::ios::trunc) << bytes;
    };
    const Case cases[] = {
        {"missing", [&] { fs::remove(bad); }, key},
        {"another key", [&] { copyWith([](std::string&) {}); }, key + " changed"},
        {"cut short", [&] { copyWith([](std::string& b) { b.resize(b.size() - 100); }); }, key},
        {"cut in the header", [&] { copyWith([](std::string& b) { b.resize(40); }); }, key},
        {"bytes after the end", [&] { copyWith([](std::string& b) { b += "xx"; }); }, key},
        {"another magic", [&] { copyWith([](std::string& b) { b[0] = 'X'; }); }, key},
        {"empty", [&] { copyWith([](std::string& b) { b.clear(); }); }, key},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        SpriteAtlas atlas;
        Font font;
        EXPECT_FALSE(AtlasCache::load(bad, c.key, fontFile, atlas, font));
        EXPECT_TRUE(atlas.spriteNames().empty());
        EXPECT_FALSE(font.loaded());
    }
}

TEST_F(AtlasCacheFiles, SavingRemovesTheFilesOfOtherKeysAndNothingElse) {
    const std::string folder = dir + "/prune";
    fs::create_directories(folder);
    const std::string stale = AtlasCache::fileFor(folder, key + " of an older build");
    const std::string other = folder + "/notes.txt";
    std::ofstream(stale) << "old";
    std::ofstream(other) << "keep";
    const std::string current = AtlasCache::fileFor(folder, key);
    ASSERT_TRUE(AtlasCache::save(current, key, *built, *builtFont));
    EXPECT_TRUE(fs::exists(current));
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(other));
}

TEST_F(AtlasCacheFiles, TheKeyFollowsTheFontFileAndTheAtlasSize) {
    const std::string copy = dir + "/font-copy.ttf";
    fs::copy_file(fontFile, copy, fs::copy_options::overwrite_existing);
    const std::string before = AtlasCache::key(copy, 2048);
    EXPECT_EQ(AtlasCache::key(copy, 2048), before);
    EXPECT_NE(AtlasCache::key(copy, 1024), before);
    std::ofstream(copy, std::ios::binary | std::ios::app) << '\0';  // the font changed
    EXPECT_NE(AtlasCache::key(copy, 2048), before);
    EXPECT_NE(AtlasCache::fileFor(dir, before), AtlasCache::fileFor(dir, AtlasCache::key(copy, 2048)));
}

}  // namespace
}  // namespace rl
