#pragma once
#include <cstddef>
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

    // Names the element being read inside the field for messages: text as it is, an array index ("[2]") or a
    // member (".speed"). A loader may keep the text without copying it until a message needs it, so it must
    // outlive the scope; the index and member forms let callers avoid building strings on every read. A context
    // that copies the text may leave the last two as they are.
    virtual void pushPath(std::string_view part) = 0;
    virtual void pushIndex(size_t index) { pushPath("[" + std::to_string(index) + "]"); }
    virtual void pushMember(std::string_view name) { pushPath("." + std::string(name)); }
    virtual void popPath() = 0;

    // The folder content files are read from, for fields that load other files (models); empty: the game's.
    virtual std::string contentRoot() const { return {}; }
};

class FieldPathScope {
public:
    struct Index {
        size_t value;
    };
    struct Member {
        std::string_view name;
    };
    FieldPathScope(FieldLoadContext& ctx, const char* part) : ctx_(ctx) { ctx_.pushPath(part); }
    FieldPathScope(FieldLoadContext& ctx, std::string_view part) : ctx_(ctx) { ctx_.pushPath(part); }
    // A built string would be gone before a message reads it: use Index or Member.
    FieldPathScope(FieldLoadContext& ctx, std::string&& part) = delete;
    FieldPathScope(FieldLoadContext& ctx, Index index) : ctx_(ctx) { ctx_.pushIndex(index.value); }
    FieldPathScope(FieldLoadContext& ctx, Member member) : ctx_(ctx) { ctx_.pushMember(member.name); }
    ~FieldPathScope() { ctx_.popPath(); }
    FieldPathScope(const FieldPathScope&) = delete;
    FieldPathScope& operator=(const FieldPathScope&) = delete;

private:
    FieldLoadContext& ctx_;
};

}  // namespace rl
