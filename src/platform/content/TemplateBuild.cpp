#include "platform/content/TemplateBuild.h"

#include <algorithm>
#include <cassert>

#include "platform/content/FieldCodec.h"
#include "platform/content/Resources.h"
#include "platform/content/TypeInfo.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace rl {
namespace {

// Content text shown in a message, with quotes and control characters escaped so a file cannot forge log lines.
std::string quoted(std::string_view text) {
    return Json(text).dump();
}

// Text that goes into a message unquoted (names, keys): escaped only when it holds control characters.
std::string printable(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            std::string q = quoted(text);
            return q.substr(1, q.size() - 2);
        }
    return std::string(text);
}

std::string got(const Json& j) {
    return std::string(", got ") + Json::describe(j.kind());
}

std::string lastPart(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isEntryKey(std::string_view key, bool fileRoot) {
    for (const char* k :
         {"name", "tag", "active", "layer", "transform", "components", "children", "template", "overrides"})
        if (key == k) return true;
    return fileRoot && key == "kind";
}

constexpr int maxLayer = 31;

bool isOverrideKey(std::string_view key) {
    for (const char* k : {"path", "tag", "active", "layer", "transform", "components"})
        if (key == k) return true;
    return false;
}

// A "*" part of an override's path stands for every child at that level.
bool hasWildcard(std::string_view path) {
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        if (path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start) == "*")
            return true;
        if (slash == std::string_view::npos) return false;
        start = slash + 1;
    }
}

}  // namespace

TemplateBuild::TemplateBuild(Scene& scene, Resources& resources) : scene_(scene), resources_(resources) {
    fieldParts_.reserve(16);
}

TemplateBuild::~TemplateBuild() = default;

GameObject* TemplateBuild::build(const Json& file, const std::string& fileLabel, Transform* parent) {
    assert(!scope_ && "a TemplateBuild builds one file");
    scopes_.push_back(std::make_unique<FileScope>(FileScope{fileLabel, {}, nullptr}));
    scope_ = scopes_.back().get();
    templateStack_.push_back(fileLabel);
    GameObject* root = buildFileRoot(file, parent);
    templateStack_.pop_back();
    return root;
}

GameObject* TemplateBuild::buildFileRoot(const Json& file, Transform* parent) {
    objectPath_.clear();
    if (!file.isObject()) {
        errorAt({}, "expected an object at the top level" + got(file));
        return nullptr;
    }
    return buildEntry(file, parent, {}, true);
}

GameObject* TemplateBuild::buildEntry(const Json& entry, Transform* parent, const std::string& parentPath,
                                      bool fileRoot) {
    assert(entry.isObject() && fieldParts_.empty());
    const std::string outerPath = objectPath_;

    const Json* nameValue = entry.find("name");
    const Json* templateValue = entry.find("template");
    std::string name;
    if (nameValue && nameValue->isString())
        name = nameValue->asString();
    else if (templateValue && templateValue->isString())
        name = lastPart(templateValue->asString());
    else
        name = fileRoot ? lastPart(scope_->file) : "GameObject";

    auto pathOf = [&](const std::string& n) {
        if (fileRoot) return printable(n);
        return parentPath.empty() ? printable(n) : parentPath + "/" + printable(n);
    };
    objectPath_ = pathOf(name);

    GameObject* object = nullptr;
    bool instanced = false;
    bool templateFailed = false;
    std::vector<Component*> templateComponents;
    if (templateValue) {
        object = instanceTemplate(*templateValue, parent, name, templateFailed);
        instanced = true;
        if (!templateFailed)
            for (const auto& c : object->components())
                templateComponents.push_back(c.get());
    } else {
        object = scene_.createObject(name, parent);
    }
    if (fileRoot) scope_->root = object;

    if (nameValue) {
        std::string n;
        FieldPathScope at(*this, "name");
        if (FieldCodec<std::string>::read(n, *nameValue, *this)) {
            if (n.find_first_of("/:") != std::string::npos) error(quoted(n) + ": names may not contain '/' or ':'");
            object->setName(n);
        }
    }
    // Names below this object (and messages about it) use its final name.
    objectPath_ = pathOf(object->name());
    const std::string relativePath = fileRoot ? std::string() : objectPath_;

    for (const auto& [key, value] : entry.members())
        if (!isEntryKey(key, fileRoot)) errorAt(printable(key), "unknown field");
    if (const Json* kind = fileRoot ? entry.find("kind") : nullptr) {
        if (!kind->isString() || (kind->asString() != "template" && kind->asString() != "data"))
            errorAt("kind", "expected \"template\" or \"data\", got " + kind->dump());
        else if (kind->asString() == "data")
            errorAt("kind", "this file is marked as data, not a template");
    }

    readObjectKeys(*object, entry);
    if (const Json* components = entry.find("components"))
        readComponents(*object, *components, instanced ? &templateComponents : nullptr, templateFailed);
    if (const Json* overrides = entry.find("overrides")) {
        if (!instanced)
            errorAt("overrides", "only a template instance has objects below its root to override");
        else
            readOverrides(*object, *overrides, templateValue->isString() ? templateValue->asString() : "",
                          templateFailed);
    }

    if (const Json* children = entry.find("children")) {
        if (!children->isArray()) {
            errorAt("children", "expected an array" + got(*children));
        } else {
            for (size_t i = 0; i < children->size(); ++i) {
                const Json& child = (*children)[i];
                if (!child.isObject()) {
                    errorAt("children[" + std::to_string(i) + "]", "expected an object" + got(child));
                    continue;
                }
                buildEntry(child, &object->transform(), relativePath, false);
            }
        }
    }
    objectPath_ = outerPath;
    return object;
}

void TemplateBuild::readObjectKeys(GameObject& object, const Json& entry) {
    if (const Json* tag = entry.find("tag")) {
        std::string t;
        FieldPathScope at(*this, "tag");
        if (FieldCodec<std::string>::read(t, *tag, *this)) object.setTag(t);
    }
    if (const Json* layer = entry.find("layer")) {
        int l = 0;
        FieldPathScope at(*this, "layer");
        if (FieldCodec<int>::read(l, *layer, *this)) {
            if (l < 0 || l > maxLayer)
                error("expected a layer from 0 to " + std::to_string(maxLayer) + ", got " + std::to_string(l));
            else
                object.setLayer(l);
        }
    }
    if (const Json* active = entry.find("active")) {
        bool a = true;
        FieldPathScope at(*this, "active");
        if (FieldCodec<bool>::read(a, *active, *this)) object.setActive(a);
    }
    if (const Json* transform = entry.find("transform")) readTransform(object, *transform);
}

void TemplateBuild::readOverrides(GameObject& root, const Json& list, const std::string& templatePath,
                                  bool templateFailed) {
    if (!list.isArray()) {
        errorAt("overrides", "expected an array" + got(list));
        return;
    }
    const std::string rootPath = objectPath_;
    std::vector<Component*> addedHere;  // overrides match the template's components only, as on the root
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        const std::string at = "overrides[" + std::to_string(i) + "]";
        if (!entry.isObject()) {
            errorAt(at, "expected an object" + got(entry));
            continue;
        }
        for (const auto& [key, value] : entry.members())
            if (!isOverrideKey(key))
                errorAt(at + "." + printable(key),
                        "unknown field (an override has path, tag, active, layer, transform and components)");
        const Json* path = entry.find("path");
        if (!path) {
            errorAt(at, "missing \"path\" (the names below the instance's root, \"*\" for every child)");
            continue;
        }
        if (!path->isString()) {
            errorAt(at + ".path", "expected a path of child names" + got(*path));
            continue;
        }
        if (templateFailed) continue;  // nothing to find; the template's own problem is reported

        std::vector<OverrideTarget> targets;
        std::string problem = findOverrideTargets(root, path->asString(), templatePath, targets);
        if (!problem.empty()) {
            errorAt(at + ".path", problem);
            continue;
        }
        const bool wildcard = hasWildcard(path->asString());
        const Json* components = entry.find("components");
        std::vector<bool> matched(components && components->isArray() ? components->size() : 0, false);
        bool reported = false;
        for (const OverrideTarget& target : targets) {
            objectPath_ = rootPath + "/" + target.path;
            const size_t problemsBefore = problems_.size();
            readObjectKeys(*target.object, entry);
            if (components) {
                std::vector<Component*> own;
                for (const auto& c : target.object->components())
                    if (std::find(addedHere.begin(), addedHere.end(), c.get()) == addedHere.end())
                        own.push_back(c.get());
                const size_t countBefore = target.object->components().size();
                readComponents(*target.object, *components, &own, false, wildcard ? &matched : nullptr);
                for (size_t c = countBefore; c < target.object->components().size(); ++c)
                    addedHere.push_back(target.object->components()[c].get());
            }
            // A mistake is reported once, not once for every object a "*" path reaches.
            if (problems_.size() > problemsBefore) {
                reported = true;
                break;
            }
        }
        objectPath_ = rootPath;
        if (reported || !wildcard) continue;
        for (size_t c = 0; c < matched.size(); ++c)
            if (!matched[c]) {
                const Json* type = (*components)[c].find("type");
                errorAt(at + ".components[" + std::to_string(c) + "]",
                        "no object at " + quoted(path->asString()) + " has a " +
                            printable(type && type->isString() ? type->asString() : "?") + " to override");
            }
    }
}

std::string TemplateBuild::findOverrideTargets(GameObject& root, std::string_view path, const std::string& templatePath,
                                               std::vector<OverrideTarget>& targets) const {
    std::vector<OverrideTarget> at{{&root, {}}};
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty()) return "bad path " + quoted(path) + ": empty name in the path";
        std::vector<OverrideTarget> next;
        for (const OverrideTarget& node : at) {
            const std::string prefix = node.path.empty() ? std::string() : node.path + "/";
            GameObject* found = nullptr;
            int count = 0;
            for (size_t i = 0; i < node.object->transform().childCount(); ++i) {
                GameObject* child = node.object->transform().getChild(i).gameObject();
                if (part == "*") {
                    next.push_back({child, prefix + printable(child->name())});
                } else if (child->name() == part) {
                    if (!found) found = child;
                    ++count;
                }
            }
            const std::string here = prefix + printable(part);
            if (part != "*" && count == 0) return "no object at " + quoted(here) + " in " + quoted(templatePath);
            if (count > 1)
                return quoted(path) + " is ambiguous: " + std::to_string(count) + " objects are named " + quoted(part) +
                       " under " + quoted(node.path.empty() ? "the instance's root" : node.path);
            if (found) next.push_back({found, here});
        }
        if (next.empty()) return "no object at " + quoted(path) + " in " + quoted(templatePath);
        at = std::move(next);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    targets = std::move(at);
    return {};
}

GameObject* TemplateBuild::instanceTemplate(const Json& value, Transform* parent, const std::string& fallbackName,
                                            bool& failed) {
    failed = true;
    std::shared_ptr<const Json> file;
    std::string path;
    if (!value.isString()) {
        errorAt("template", "expected a resource path text" + got(value));
    } else if (path = value.asString(); !Resources::checkPath(path).empty()) {
        errorAt("template", Resources::checkPath(path));
    } else if (std::find(templateStack_.begin(), templateStack_.end(), path) != templateStack_.end()) {
        std::string chain;
        for (auto it = std::find(templateStack_.begin(), templateStack_.end(), path); it != templateStack_.end(); ++it)
            chain += *it + " -> ";
        errorAt("template", "template cycle: " + chain + path);
    } else if (templateStack_.size() >= maxTemplateDepth) {
        errorAt("template", "templates nested deeper than " + std::to_string(maxTemplateDepth));
    } else {
        Resources::Loaded loaded = resources_.load(path);
        if (!loaded.json && loaded.syntaxError)
            problems_.push_back({path, {}, {}, loaded.error, viaHere()});  // the mistake is in the nested file
        else if (!loaded.json)
            errorAt("template", loaded.error);
        file = loaded.json;
    }

    GameObject* root = nullptr;
    if (file) {
        held_.push_back(file);
        scopes_.push_back(std::make_unique<FileScope>(FileScope{path, viaHere(), nullptr}));
        FileScope* outer = scope_;
        const std::string outerPath = objectPath_;
        scope_ = scopes_.back().get();
        templateStack_.push_back(path);
        root = buildFileRoot(*file, parent);
        templateStack_.pop_back();
        scope_ = outer;
        objectPath_ = outerPath;
        failed = root == nullptr;
    }
    // A stand-in keeps the rest of the entry checkable; the build has failed either way.
    if (!root) root = scene_.createObject(fallbackName, parent);
    return root;
}

void TemplateBuild::readTransform(GameObject& object, const Json& value) {
    FieldPathScope at(*this, "transform");
    if (!value.isObject()) {
        error("expected an object with position, euler and scale" + got(value));
        return;
    }
    Transform& t = object.transform();
    for (const auto& [key, v] : value.members()) {
        FieldPathScope part(*this, FieldPathScope::Member{key});
        Vector3 vector;
        if (key == "position") {
            if (FieldCodec<Vector3>::read(vector, v, *this)) t.setLocalPosition(vector);
        } else if (key == "euler") {
            if (FieldCodec<Vector3>::read(vector, v, *this)) t.setLocalEulerAngles(vector);
        } else if (key == "scale") {
            if (FieldCodec<Vector3>::read(vector, v, *this)) t.setLocalScale(vector);
        } else {
            error("unknown field (a transform has position, euler and scale)");
        }
    }
}

void TemplateBuild::readComponents(GameObject& object, const Json& list,
                                   const std::vector<Component*>* templateComponents, bool templateFailed,
                                   std::vector<bool>* matched) {
    if (!list.isArray()) {
        errorAt("components", "expected an array" + got(list));
        return;
    }
    const bool instance = templateComponents != nullptr;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        const std::string at = "components[" + std::to_string(i) + "]";
        if (!entry.isObject()) {
            errorAt(at, "expected an object" + got(entry));
            continue;
        }
        const Json* type = entry.find("type");
        if (!type) {
            errorAt(at, "missing \"type\" (the component's class name)");
            continue;
        }
        if (!type->isString()) {
            errorAt(at + ".type", "expected a component class name" + got(*type));
            continue;
        }
        const std::string& typeName = type->asString();

        bool add = !instance;  // every component of a plain object is new
        if (const Json* a = entry.find("add")) {
            if (!a->isBool()) {
                errorAt(at + ".add", "expected true or false" + got(*a));
                continue;
            }
            if (!instance && !a->asBool()) {
                errorAt(at + ".add", "only a template instance has components to override");
                continue;
            }
            add = a->asBool();
        }
        const Json* index = entry.find("index");
        if (index && add) {
            errorAt(at + ".index", "\"index\" picks a template's component to override; an added one has none");
            continue;
        }

        const TypeInfo* info = TypeRegistry::instance().find(typeName);
        if (!info) {
            errorAt(at, "unknown component type " + quoted(typeName));
            continue;
        }
        Component* target = nullptr;
        if (add) {
            if (!info->canCreate()) {
                errorAt(at, "component type " + typeName + " is abstract and cannot be created");
                continue;
            }
            target = object.attachComponent(info->create(), false);
        } else {
            if (templateFailed) continue;  // nothing to match against; the template's own problem is reported
            int64_t n = 0;
            if (index) {
                if (!index->isInt() || index->asInt() < 0) {
                    errorAt(at + ".index", "expected a whole number 0 or more, got " + index->dump());
                    continue;
                }
                n = index->asInt();
            }
            std::vector<Component*> matching;
            for (Component* c : *templateComponents)
                if (c->typeInfo().isA(*info)) matching.push_back(c);
            if (matched && static_cast<size_t>(n) >= matching.size()) continue;  // the caller reports it
            if (matching.empty()) {
                errorAt(at, "the template has no " + typeName + " to override (\"add\": true adds one)");
                continue;
            }
            if (static_cast<size_t>(n) >= matching.size()) {
                errorAt(at, "the template has " + std::to_string(matching.size()) + " " + typeName + ", no index " +
                                std::to_string(n));
                continue;
            }
            target = matching[static_cast<size_t>(n)];
        }
        if (matched) (*matched)[i] = true;
        readFields(*target, entry, typeName, !add);
    }
}

void TemplateBuild::readFields(Component& component, const Json& entry, const std::string& typeLabel, bool overriding) {
    const TypeInfo& info = component.typeInfo();
    for (const auto& [key, value] : entry.members()) {
        if (key == "type" || key == "add" || key == "index") continue;
        FieldPathScope type(*this, typeLabel);
        FieldPathScope at(*this, FieldPathScope::Member{key});
        const FieldInfo* field = info.findField(key);
        if (!field && key == "enabled") {
            bool enabled = true;
            if (FieldCodec<bool>::read(enabled, value, *this)) component.setEnabled(enabled);
            continue;
        }
        if (!field) {
            error("unknown field");
            continue;
        }
        // An override replaces the template's value, including references the template's value left pending.
        if (overriding) {
            const auto [first, last] = deferredByOwner_.equal_range(&component);
            for (auto it = first; it != last; ++it)
                if (Deferred& d = deferred_[it->second]; d.field == key) d.cancelled = true;
        }
        owner_ = &component;
        field_ = key;
        field->read(component, value, *this);
        owner_ = nullptr;
        field_.clear();
    }
}

void TemplateBuild::resolveReferences() {
    for (Deferred& d : deferred_) {
        if (d.cancelled) continue;
        std::string problem;
        Object* target = resolve(d, problem);
        if (!problem.empty()) {
            ContentProblem p = d.site;
            p.message = std::move(problem);
            problems_.push_back(std::move(p));
            continue;
        }
        d.assign(target);
    }
    deferred_.clear();
    deferredByOwner_.clear();
}

Object* TemplateBuild::resolve(const Deferred& d, std::string& problem) const {
    std::string_view body = std::string_view(d.text).substr(1);  // the codec checked the leading '@'
    std::string_view path = body;
    std::string_view typeName;
    const bool namesType = body.find(':') != std::string_view::npos;
    if (namesType) {
        path = body.substr(0, body.find(':'));
        typeName = body.substr(body.find(':') + 1);
    }
    // The message texts are built only for a reference that fails.
    const auto shownPath = [&] { return quoted("@" + std::string(path)); };
    const auto shownText = [&] { return quoted(d.text); };

    const TypeInfo* wanted = d.componentType;
    if (namesType) {
        if (typeName.empty() || typeName.find_first_of("/:") != std::string_view::npos) {
            problem = "bad reference " + shownText() + ": expected \"@path\" or \"@path:Type\"";
            return nullptr;
        }
        const TypeInfo* named = TypeRegistry::instance().find(typeName);
        if (!named) {
            problem = "unknown component type " + quoted(typeName) + " in " + shownText();
            return nullptr;
        }
        if (!d.componentType) {
            problem = shownText() + " names a component, but the field holds an object (write " + shownPath() + ")";
            return nullptr;
        }
        if (!named->isA(*d.componentType)) {
            problem = shownText() + " is a " + named->name() + ", not a " + d.componentType->name();
            return nullptr;
        }
        wanted = named;
    }

    GameObject* at = d.scope->root;
    if (!at) {
        problem = "no object at " + shownPath();
        return nullptr;
    }
    if (!path.empty()) {
        size_t start = 0;
        while (true) {
            size_t slash = path.find('/', start);
            std::string_view part =
                path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
            if (part.empty()) {
                problem = "bad reference " + shownText() + ": empty name in the path";
                return nullptr;
            }
            GameObject* found = nullptr;
            int count = 0;
            for (size_t i = 0; i < at->transform().childCount(); ++i) {
                GameObject* child = at->transform().getChild(i).gameObject();
                if (child->name() == part) {
                    if (!found) found = child;
                    ++count;
                }
            }
            if (count == 0) {
                problem = "no object at " + shownPath();
                return nullptr;
            }
            if (count > 1) {
                problem = shownPath() + " is ambiguous: " + std::to_string(count) + " objects are named " +
                          quoted(part) + " under " +
                          quoted("@" + std::string(path.substr(0, start == 0 ? 0 : start - 1)));
                return nullptr;
            }
            at = found;
            if (slash == std::string_view::npos) break;
            start = slash + 1;
        }
    }
    if (!wanted) return at;
    for (const auto& c : at->components())
        if (c->typeInfo().isA(*wanted)) return c.get();
    problem = "no " + wanted->name() + " on " + shownPath();
    return nullptr;
}

void TemplateBuild::error(std::string_view message) {
    problems_.push_back({scope_->file, objectPath_, fieldPath(), printable(message), scope_->via});
}

void TemplateBuild::errorAt(std::string field, std::string message) {
    problems_.push_back({scope_->file, objectPath_, std::move(field), printable(message), scope_->via});
}

void TemplateBuild::deferReference(const std::string& text, const TypeInfo* componentType,
                                   std::function<void(Object*)> assign) {
    Deferred d{text, componentType, std::move(assign), scope_, {}, owner_, field_};
    d.site = {scope_->file, objectPath_, fieldPath(), {}, scope_->via};
    deferredByOwner_.emplace(owner_, deferred_.size());
    deferred_.push_back(std::move(d));
}

std::string TemplateBuild::contentRoot() const {
    return resources_.contentRoot();
}

void TemplateBuild::pushPath(std::string_view part) {
    fieldParts_.push_back({PathPart::Kind::Text, part, 0});
}

void TemplateBuild::pushIndex(size_t index) {
    fieldParts_.push_back({PathPart::Kind::Index, {}, index});
}

void TemplateBuild::pushMember(std::string_view name) {
    fieldParts_.push_back({PathPart::Kind::Member, name, 0});
}

void TemplateBuild::popPath() {
    assert(!fieldParts_.empty());
    fieldParts_.pop_back();
}

std::string TemplateBuild::viaHere() const {
    std::string site = scope_->file + ": " + objectPath_;
    return scope_->via.empty() ? site : site + " <- " + scope_->via;
}

std::string TemplateBuild::fieldPath() const {
    std::string s;
    for (const PathPart& p : fieldParts_) {
        switch (p.kind) {
            case PathPart::Kind::Text:
                s += printable(p.text);
                break;
            case PathPart::Kind::Index:
                s += "[" + std::to_string(p.index) + "]";
                break;
            case PathPart::Kind::Member:
                s += "." + printable(p.text);
                break;
        }
    }
    return s;
}

}  // namespace rl
