#include "platform/content/ContentFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/content/ContentProblem.h"
#include "platform/content/Resources.h"
#include "platform/content/TemplateLoader.h"
#include "platform/json/Json.h"

namespace rl {

namespace {

bool isInside(const std::filesystem::path& file, const std::filesystem::path& root) {
    std::error_code ec;
    const std::filesystem::path realFile = std::filesystem::weakly_canonical(file, ec);
    if (ec) return false;
    const std::filesystem::path realRoot = std::filesystem::weakly_canonical(root, ec);
    if (ec) return false;
    auto f = realFile.begin();
    for (auto r = realRoot.begin(); r != realRoot.end(); ++r, ++f)
        if (f == realFile.end() || *f != *r) return false;
    return f != realFile.end();
}

bool writeAll(int fd, std::string_view text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string ContentFileWriter::target(std::string_view resourcePath, std::string& error) const {
    if (std::string bad = Resources::checkPath(resourcePath); !bad.empty()) {
        error = bad;
        return {};
    }
    const std::string file = resources_.filePath(resourcePath);
    // A link inside the content folder must not lead the write out of it.
    if (!isInside(file, resources_.contentRoot())) {
        error = "\"" + std::string(resourcePath) + "\" is not inside the content folder";
        return {};
    }
    return file;
}

bool ContentFileWriter::read(std::string_view resourcePath, std::string& text, std::string& error) const {
    const std::string file = target(resourcePath, error);
    if (file.empty()) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file;
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

bool ContentFileWriter::validate(std::string_view resourcePath, std::string_view text, std::string& error) {
    std::string syntax;
    const std::optional<Json> json = Json::parse(text, &syntax);
    if (!json) {
        error = std::string(resourcePath) + ": not valid JSON: " + syntax;
        return false;
    }
    TemplateLoader loader(resources_);
    const std::vector<ContentProblem> problems = loader.validateJson(*json, std::string(resourcePath));
    if (problems.empty()) return true;
    error = problems.front().text();
    if (problems.size() > 1) error += " (and " + std::to_string(problems.size() - 1) + " more)";
    return false;
}

bool ContentFileWriter::writeAtomically(const std::string& file, std::string_view text, std::string& error) {
    const std::string temporary = file + ".saving";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = "cannot write " + temporary + ": " + std::strerror(errno);
        return false;
    }
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        error = "cannot write " + temporary + ": " + std::strerror(written ? errno : writeError);
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        error = "cannot replace " + file + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself lasts once the folder is synced.
    const std::string dir = std::filesystem::path(file).parent_path().string();
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool ContentFileWriter::replace(std::string_view resourcePath, std::string_view text, std::string& error) {
    const std::string file = target(resourcePath, error);
    if (file.empty() || !validate(resourcePath, text, error)) return false;
    if (!writeAtomically(file, text, error)) return false;
    resources_.clearCache();
    return true;
}

}  // namespace rl
