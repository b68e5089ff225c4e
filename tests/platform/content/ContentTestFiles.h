#pragma once
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace rl::test {

// A content root of its own in the temp folder, inside a parent folder so tests can put files just outside it.
class ContentTestFiles {
public:
    ContentTestFiles() {
        static std::atomic<int> counter{0};
        base_ = std::filesystem::temp_directory_path() /
                ("rotorline-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(base_ / "content");
    }
    ~ContentTestFiles() {
        std::error_code ec;
        std::filesystem::remove_all(base_, ec);
    }
    ContentTestFiles(const ContentTestFiles&) = delete;
    ContentTestFiles& operator=(const ContentTestFiles&) = delete;

    std::string root() const { return (base_ / "content").string(); }
    // path is relative to the content root and may leave it ("../secret.json").
    void write(const std::string& path, const std::string& text) const {
        std::filesystem::path file = base_ / "content" / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    std::filesystem::path base_;
};

// The error lines logged while it lives.
class ErrorLog {
public:
    ErrorLog() {
        Log::setSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) lines.emplace_back(line);
        });
    }
    ~ErrorLog() { Log::setSink({}); }
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;

    std::vector<std::string> lines;
};

}  // namespace rl::test
