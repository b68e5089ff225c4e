#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Json.h"

namespace rl {

class TemplateLoader;

// Checks every .json file under the content root: each must be valid JSON, and each template must build
// without a problem. Behind `rotorline validate`.
class ContentValidator {
public:
    struct Report {
        size_t filesChecked = 0;
        size_t templatesChecked = 0;
        std::vector<std::string> problems;  // one line each, files in path order, a shared prefab's mistake once
        bool ok() const { return problems.empty(); }
    };

    explicit ContentValidator(TemplateLoader& loader);

    Report run();

    // Data files are only parsed: "kind": "data", the root config.json, anything under catalogue/, and files
    // that look like no template (no name, template, components or children at the top level).
    // "kind": "template" makes a file a template whatever it holds. problem is set for a bad "kind".
    static bool isTemplate(std::string_view resourcePath, const Json& json, std::string* problem);

private:
    TemplateLoader& loader_;
};

}  // namespace rl
