#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace rl {

class Object;
class TypeInfo;

// What a field reader may ask of the template loader while it reads one field's value.
class FieldLoadContext {
public:
    virtual ~FieldLoadContext() = default;

    // Reports a content mistake at the current field (the loader prefixes file, object path and field).
    virtual void error(std::string_view message) = 0;

    // A reference written as "@path" or "@path:Type", resolved once the whole tree exists. componentType is the
    // component class the field holds (null for a scene object reference); assign receives the object or
    // component found.
    virtual void deferReference(const std::string& text, const TypeInfo* componentType,
                                std::function<void(Object*)> assign) = 0;

    // Names the element being read inside the field ("[2]", ".speed") for messages.
    virtual void pushPath(std::string_view part) = 0;
    virtual void popPath() = 0;

    // The folder content files are read from, for fields that load other files (models); empty: the game's.
    virtual std::string contentRoot() const { return {}; }
};

class FieldPathScope {
public:
    FieldPathScope(FieldLoadContext& ctx, std::string_view part) : ctx_(ctx) { ctx_.pushPath(part); }
    ~FieldPathScope() { ctx_.popPath(); }
    FieldPathScope(const FieldPathScope&) = delete;
    FieldPathScope& operator=(const FieldPathScope&) = delete;

private:
    FieldLoadContext& ctx_;
};

}  // namespace rl
