#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/content/ContentProblem.h"
#include "platform/content/FieldLoadContext.h"
#include "platform/json/Json.h"

namespace rl {

class Component;
class GameObject;
class Resources;
class Scene;
class Transform;

// One pass over a template: creates its objects and components without running any hook, reads every field,
// instances nested templates and collects every problem on the way. TemplateLoader drives it; a tree built
// with problems is thrown away by the caller.
class TemplateBuild final : public FieldLoadContext {
public:
    TemplateBuild(Scene& scene, Resources& resources);
    ~TemplateBuild() override;
    TemplateBuild(const TemplateBuild&) = delete;
    TemplateBuild& operator=(const TemplateBuild&) = delete;

    // Builds the file's root entry, under parent when given. May return a root even when problems were found.
    GameObject* build(const Json& file, const std::string& fileLabel, Transform* parent);
    // Once the whole tree exists: sets every reference field read during build.
    void resolveReferences();
    std::vector<ContentProblem>& problems() { return problems_; }

    // Nested templates deeper than this are refused (cycles are caught before that).
    static constexpr size_t maxTemplateDepth = 64;

    void error(std::string_view message) override;
    void deferReference(const std::string& text, const TypeInfo* componentType,
                        std::function<void(Object*)> assign) override;
    void pushPath(std::string_view part) override;
    void pushIndex(size_t index) override;
    void pushMember(std::string_view name) override;
    std::string contentRoot() const override;
    void popPath() override;

private:
    // A file being built: references written in it resolve from its root.
    struct FileScope {
        std::string file;
        std::string via;
        GameObject* root = nullptr;
    };
    struct Deferred {
        std::string text;
        const TypeInfo* componentType;
        std::function<void(Object*)> assign;
        FileScope* scope;
        ContentProblem site;  // where the reference is written; the message is filled when it fails
        Component* owner;     // owner and field let an override drop what the template's value deferred
        std::string field;
        bool cancelled = false;
    };

    GameObject* buildFileRoot(const Json& file, Transform* parent);
    GameObject* buildEntry(const Json& entry, Transform* parent, const std::string& parentPath, bool fileRoot);
    GameObject* instanceTemplate(const Json& value, Transform* parent, const std::string& fallbackName, bool& failed);
    // An object found by an override's path, with its path below the instance's root (for messages).
    struct OverrideTarget {
        GameObject* object;
        std::string path;
    };

    void readObjectKeys(GameObject& object, const Json& entry);  // tag, layer, active, transform
    void readTransform(GameObject& object, const Json& value);
    // matched: given for a "*" override, which reports a component no object had only once all are seen.
    void readComponents(GameObject& object, const Json& list, const std::vector<Component*>* templateComponents,
                        bool templateFailed, std::vector<bool>* matched = nullptr);
    // An instance entry's "overrides": objects below the instance's root, found by a path of child names.
    void readOverrides(GameObject& root, const Json& list, const std::string& templatePath, bool templateFailed);
    // Empty when the path names at least one object (every one reached is in targets), else the problem.
    std::string findOverrideTargets(GameObject& root, std::string_view path, const std::string& templatePath,
                                    std::vector<OverrideTarget>& targets) const;
    // overriding: the component came from a template, so the fields it lists replace the template's values.
    void readFields(Component& component, const Json& entry, const std::string& typeLabel, bool overriding);
    Object* resolve(const Deferred& d, std::string& problem) const;
    void errorAt(std::string field, std::string message);
    std::string fieldPath() const;
    std::string viaHere() const;  // this site as seen from a template instanced here

    Scene& scene_;
    Resources& resources_;
    std::vector<std::unique_ptr<FileScope>> scopes_;
    std::vector<std::string> templateStack_;         // files being built, outermost first (cycle detection)
    std::vector<std::shared_ptr<const Json>> held_;  // nested files stay alive while their values are read
    std::vector<ContentProblem> problems_;
    std::vector<Deferred> deferred_;
    // Indices into deferred_ by owner, so an override finds what to cancel without a walk over every reference.
    std::unordered_multimap<const Component*, size_t> deferredByOwner_;

    // Where reading is now, for messages.
    FileScope* scope_ = nullptr;
    std::string objectPath_;
    // The field path being read, kept as views (the text outlives its scope) and spelled out only for messages.
    struct PathPart {
        enum class Kind { Text, Index, Member } kind;
        std::string_view text;
        size_t index;
    };
    std::vector<PathPart> fieldParts_;
    Component* owner_ = nullptr;
    std::string field_;
};

}  // namespace rl
