#include "platform/content/TypeInfo.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "platform/content/EnumNames.h"
#include "platform/content/FieldCodec.h"
#include "platform/scene/Component.h"

namespace rl {

TypeInfo::TypeInfo(std::string name, const TypeInfo* base, std::function<std::unique_ptr<Component>()> factory)
    : name_(std::move(name)), base_(base), factory_(std::move(factory)) {
    if (base_) lineage_ = base_->lineage_;
    depth_ = lineage_.size();
    lineage_.push_back(this);
}

bool Component::isA(const TypeInfo& type) const {
    return typeInfo().isA(type);
}

std::unique_ptr<Component> TypeInfo::create() const {
    return factory_ ? factory_() : nullptr;
}

const FieldInfo* TypeInfo::findField(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& f : t->fields_)
            if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::findMethod(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& m : t->methods_)
            if (m.name == n) return &m;
    return nullptr;
}

void TypeInfo::forEachField(const std::function<void(const FieldInfo&)>& fn) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& f : t->fields_)
            fn(f);
}

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry r;
    return r;
}

void TypeRegistry::add(const TypeInfo& type) {
    assert(!find(type.name()) && "component class registered twice");
    types_.push_back(&type);
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    for (const TypeInfo* t : types_)
        if (t->name() == name) return t;
    return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    return types_;
}

const TypeInfo& Component::staticType() {
    static const TypeInfo info("Component", nullptr, nullptr);
    return info;
}

std::vector<std::string> splitEnumNames(std::string_view list) {
    std::vector<std::string> names;
    size_t pos = 0;
    while (pos <= list.size()) {
        size_t comma = list.find(',', pos);
        std::string_view part =
            list.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
        if (size_t eq = part.find('='); eq != std::string_view::npos) part = part.substr(0, eq);
        auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
        while (!part.empty() && isSpace(part.front()))
            part.remove_prefix(1);
        while (!part.empty() && isSpace(part.back()))
            part.remove_suffix(1);
        if (!part.empty()) names.emplace_back(part);
        if (comma == std::string_view::npos) break;
        pos = comma + 1;
    }
    return names;
}

namespace detail {

bool readNumber(const Json& j, double& out, FieldLoadContext& ctx, bool wantInt) {
    if (!j.isNumber()) {
        ctx.error(std::string("expected ") + (wantInt ? "an integer" : "a number") + ", got " +
                  Json::describe(j.kind()));
        return false;
    }
    double d = j.asDouble();
    if (wantInt && (!j.isInt() && std::floor(d) != d)) {
        ctx.error("expected an integer, got " + j.dump());
        return false;
    }
    if (!std::isfinite(d)) {
        ctx.error("expected a finite number");
        return false;
    }
    out = d;
    return true;
}

bool readFloats(const Json& j, float* out, int count, FieldLoadContext& ctx, const char* what) {
    if (!j.isArray() || static_cast<int>(j.size()) != count) {
        ctx.error(std::string("expected ") + what + ", got " + (j.isArray() ? j.dump() : Json::describe(j.kind())));
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const double d = j[static_cast<size_t>(i)].asDouble();
        // Beyond float range the conversion is undefined.
        if (!j[static_cast<size_t>(i)].isNumber() || !(std::fabs(d) <= std::numeric_limits<float>::max())) {
            ctx.error(std::string("expected ") + what + ", got " + j.dump());
            return false;
        }
        out[i] = static_cast<float>(j[static_cast<size_t>(i)].asDouble());
    }
    return true;
}

}  // namespace detail
}  // namespace rl
