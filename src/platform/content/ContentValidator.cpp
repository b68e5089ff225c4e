#include "platform/content/ContentValidator.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unordered_set>

#include "platform/content/Resources.h"
#include "platform/content/TemplateLoader.h"

namespace rl {

namespace fs = std::filesystem;

ContentValidator::ContentValidator(TemplateLoader& loader) : loader_(loader) {}

bool ContentValidator::isTemplate(std::string_view path, const Json& json, std::string* problem) {
    if (!json.isObject()) return false;
    if (const Json* kind = json.find("kind")) {
        if (kind->isString() && kind->asString() == "data") return false;
        if (kind->isString() && kind->asString() == "template") return true;
        if (problem) *problem = "kind: expected \"template\" or \"data\", got " + kind->dump();
        return false;
    }
    if (path == "config" || path.starts_with("catalogue/")) return false;
    for (const char* key : {"name", "template", "components", "children"})
        if (json.contains(key)) return true;
    return false;
}

ContentValidator::Report ContentValidator::run() {
    Report report;
    Resources& resources = loader_.resources();
    const fs::path root = resources.contentRoot();
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        report.problems.push_back("content root " + Json(root.string()).dump() + " is not a folder");
        return report;
    }

    std::vector<std::string> paths;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.filename().string().starts_with(".")) {
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (p.extension() == ".json" && it->is_regular_file(ec))
            paths.push_back(p.lexically_relative(root).replace_extension().generic_string());
    }
    if (ec) report.problems.push_back("cannot list content root " + Json(root.string()).dump() + ": " + ec.message());
    std::sort(paths.begin(), paths.end());

    std::unordered_set<std::string> seen;
    auto add = [&](const std::string& line) {
        if (seen.insert(line).second) report.problems.push_back(line);
    };
    for (const std::string& path : paths) {
        ++report.filesChecked;
        if (std::string bad = Resources::checkPath(path); !bad.empty()) {
            add(Json(path + ".json").dump() + ": cannot be loaded: " + bad);
            continue;
        }
        Resources::Loaded loaded = resources.load(path);
        if (!loaded.json) {
            add(path + ": " + loaded.error);
            continue;
        }
        std::string kindProblem;
        if (!isTemplate(path, *loaded.json, &kindProblem)) {
            if (!kindProblem.empty()) add(path + ": " + kindProblem);
            continue;
        }
        ++report.templatesChecked;
        // Every file is checked on its own too, so a nested file's mistake is shown once, where it is written.
        for (const ContentProblem& p : loader_.validate(path))
            add(p.core());
    }
    return report;
}

}  // namespace rl
