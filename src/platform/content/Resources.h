#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/json/Json.h"

namespace rl {

// Content files addressed by resource path without extension: "levels/act0/level3" is
// <contentRoot>/levels/act0/level3.json. Parsed files are cached, so a template is parsed once and instanced many
// times. Not thread-safe: content is loaded on the main thread.
class Resources {
public:
    struct Loaded {
        std::shared_ptr<const Json> json;  // null when the file could not be loaded
        std::string error;                 // why, without the file's name ("no content file levels/x.json")
        bool syntaxError = false;          // the file exists but is not valid JSON (error has line and column)
    };

    explicit Resources(std::string contentRoot = defaultContentRoot());

    // The game's content (the command line's --content replaces the root).
    static Resources& shared();
    // <executable dir>/content, <executable dir>/../content or <executable dir>/../share/rotorline/content when
    // one exists, else the source tree's content folder.
    static std::string defaultContentRoot();

    const std::string& contentRoot() const { return root_; }
    // Also forgets every cached file.
    void setContentRoot(std::string dir);

    // Empty when the path may be used; otherwise why not. Paths stay inside the content root: no absolute paths,
    // no "." or ".." parts, no empty parts, no backslashes, no control characters.
    static std::string checkPath(std::string_view resourcePath);
    // The file a checked resource path names.
    std::string filePath(std::string_view resourcePath) const;

    // The parsed file, from the cache when it was loaded before. Failures are not cached.
    Loaded load(std::string_view resourcePath);
    void clearCache();
    // Changes whenever cached files may have changed, so callers can drop what they derived from them.
    uint64_t generation() const { return generation_; }

private:
    std::string root_;
    std::unordered_map<std::string, std::shared_ptr<const Json>> cache_;
    uint64_t generation_ = 1;
};

}  // namespace rl
