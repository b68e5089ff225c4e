#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace rl {

// What a tween is known by when it is killed or queried: nothing, a number, a text or a scene object or component.
// A transform stands for its scene object, so tweens on a transform are found by the object and the other way round.
class TweenId {
public:
    enum class Kind : uint8_t { None, Int, String, Object };

    TweenId() = default;
    TweenId(int value) : kind_(Kind::Int), number_(value) {}
    TweenId(const char* text) : TweenId(std::string_view(text ? text : "")) {}
    TweenId(std::string_view text) : kind_(Kind::String), text_(text) {}
    TweenId(std::string text) : kind_(Kind::String), text_(std::move(text)) {}
    TweenId(ObjectId object) : kind_(object ? Kind::Object : Kind::None), object_(object) {}
    TweenId(const Object* object) : TweenId(object ? object->id() : ObjectId{}) {}
    TweenId(const Transform& transform) : TweenId(static_cast<const Object*>(transform.gameObject())) {}
    TweenId(const Transform* transform) : TweenId(transform ? transform->gameObject() : nullptr) {}

    Kind kind() const { return kind_; }
    bool isNone() const { return kind_ == Kind::None; }
    int number() const { return number_; }
    const std::string& text() const { return text_; }
    ObjectId object() const { return object_; }

    bool operator==(const TweenId& o) const {
        if (kind_ != o.kind_) return false;
        switch (kind_) {
            case Kind::None:
                return true;
            case Kind::Int:
                return number_ == o.number_;
            case Kind::String:
                return text_ == o.text_;
            case Kind::Object:
                return object_ == o.object_;
        }
        return false;
    }

    // Reuses the text's storage, so pooled tweens do not reallocate for short ids.
    void assign(const TweenId& o) {
        kind_ = o.kind_;
        number_ = o.number_;
        object_ = o.object_;
        text_.assign(o.text_);
    }
    void clear() {
        kind_ = Kind::None;
        number_ = 0;
        object_ = {};
        text_.clear();
    }

private:
    Kind kind_ = Kind::None;
    int number_ = 0;
    ObjectId object_{};
    std::string text_;
};

}  // namespace rl
