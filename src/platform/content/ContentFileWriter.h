#pragma once
// Replaces a content file with new text, for editing tools: only content paths, only text that parses and builds
// as a template, and never a half-written file (a temporary file beside it is synced and renamed over it).
#include <string>
#include <string_view>

namespace rl {

class Resources;

class ContentFileWriter {
public:
    explicit ContentFileWriter(Resources& resources) : resources_(resources) {}

    // The file's current text; false and why when it cannot be read.
    bool read(std::string_view resourcePath, std::string& text, std::string& error) const;
    // Checks the text (JSON, then the template builds without a problem) and only then replaces the file; the
    // cached copy is dropped so the next load reads the new text. False and why, the file untouched, otherwise.
    bool replace(std::string_view resourcePath, std::string_view text, std::string& error);

private:
    // The file a resource path names inside the content root; empty and error when it may not be written.
    std::string target(std::string_view resourcePath, std::string& error) const;
    bool validate(std::string_view resourcePath, std::string_view text, std::string& error);
    static bool writeAtomically(const std::string& file, std::string_view text, std::string& error);

    Resources& resources_;
};

}  // namespace rl
