#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Json.h"

namespace rl {

class Component;
class Object;
class FieldLoadContext;

// Maps objects of a cloned tree to their copies; objects outside the tree map to themselves.
using RefRemap = std::function<Object*(Object*)>;

struct FieldInfo {
    std::string name;
    std::string typeName;  // as shown in content errors and docs: "float", "Vector3", "GameObject ref", ...
    std::function<bool(Component&, const Json&, FieldLoadContext&)> read;
    std::function<Json(const Component&)> write;             // the value as content would write it (refs as none)
    std::function<void(Component&, const RefRemap&)> remap;  // empty for fields without references
};

struct MethodInfo {
    std::string name;
    bool takesInt = false;
    std::function<void(Component&, int)> invoke;
};

// One registered component class: its name, base class, factory, fields and by-name methods. Serves loading,
// validation, UI wiring and delayed calls alike.
class TypeInfo {
public:
    TypeInfo(std::string name, const TypeInfo* base, std::function<std::unique_ptr<Component>()> factory);

    const std::string& name() const { return name_; }
    const TypeInfo* base() const { return base_; }
    // Constant time: the lineage from the root class down to this one is kept with the type.
    bool isA(const TypeInfo& other) const { return other.depth_ < lineage_.size() && lineage_[other.depth_] == &other; }
    bool canCreate() const { return static_cast<bool>(factory_); }
    std::unique_ptr<Component> create() const;

    // Own fields and methods first, then the base class's.
    const FieldInfo* findField(std::string_view name) const;
    const MethodInfo* findMethod(std::string_view name) const;
    void forEachField(const std::function<void(const FieldInfo&)>& fn) const;

    void addField(FieldInfo f) { fields_.push_back(std::move(f)); }
    void addMethod(MethodInfo m) { methods_.push_back(std::move(m)); }
    const std::vector<FieldInfo>& ownFields() const { return fields_; }

    // Which per-frame hooks the class overrides; the scene ticks a component only in the hooks it has.
    struct Ticks {
        bool update = true, lateUpdate = true, fixedUpdate = true;
    };
    const Ticks& ticks() const { return ticks_; }
    void setTicks(Ticks t) { ticks_ = t; }
    const std::vector<MethodInfo>& ownMethods() const { return methods_; }

private:
    std::string name_;
    const TypeInfo* base_;
    std::function<std::unique_ptr<Component>()> factory_;
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
    Ticks ticks_;
    size_t depth_ = 0;                      // steps from the root class
    std::vector<const TypeInfo*> lineage_;  // root class first, this type last
};

// Every registered component class by name.
class TypeRegistry {
public:
    static TypeRegistry& instance();
    void add(const TypeInfo& type);
    const TypeInfo* find(std::string_view name) const;
    std::vector<const TypeInfo*> all() const;

private:
    std::vector<const TypeInfo*> types_;
};

}  // namespace rl
