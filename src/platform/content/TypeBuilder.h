#pragma once
// Registration of a component class: its fields and by-name methods, declared once per class.
//
//   class StageController : public rl::Component {
//       RL_COMPONENT(StageController, rl::Component)
//   public:
//       float speed = 5;
//       void onStart();
//   };
//   // StageController.cpp
//   RL_REGISTER_COMPONENT(StageController)
//   void StageController::describe(rl::TypeBuilder<StageController>& t) {
//       t.field("speed", &StageController::speed).method("onStart", &StageController::onStart);
//   }
#include <memory>
#include <string>
#include <type_traits>

#include "platform/content/FieldCodec.h"
#include "platform/content/TypeInfo.h"
#include "platform/core/Boxed.h"
#include "platform/scene/Component.h"

namespace rl {

namespace detail {
template <class P>
P& partOf(P& part) {
    return part;
}
template <class P>
P& partOf(Boxed<P>& part) {
    return *part;
}
template <class P>
const P& partOf(const P& part) {
    return part;
}
template <class P>
const P& partOf(const Boxed<P>& part) {
    return *part;
}
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F, class Owner>
    TypeBuilder& field(const char* name, F Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
        FieldInfo f;
        f.name = name;
        f.typeName = FieldCodec<F>::typeName();
        f.read = [member](Component& c, const Json& j, FieldLoadContext& ctx) {
            return FieldCodec<F>::read(static_cast<T&>(c).*member, j, ctx);
        };
        f.write = [member](const Component& c) { return FieldCodec<F>::write(static_cast<const T&>(c).*member); };
        if constexpr (requires(F & v, const RefRemap& m) { FieldCodec<F>::remap(v, m); })
            f.remap = [member](Component& c, const RefRemap& m) {
                FieldCodec<F>::remap(static_cast<T&>(c).*member, m);
            };
        info_.addField(std::move(f));
        return *this;
    }

    // A field whose value must also pass `check`, which says what is wrong with a value (empty when it is fine):
    // content giving a bad value is a content error at that field, so `rotorline validate` reports it.
    template <class F, class Owner>
    TypeBuilder& field(const char* name, F Owner::*member, std::string (*check)(const F&)) {
        static_assert(std::is_base_of_v<Owner, T>);
        FieldInfo f;
        f.name = name;
        f.typeName = FieldCodec<F>::typeName();
        f.read = [member, check](Component& c, const Json& j, FieldLoadContext& ctx) {
            F value{};
            if (!FieldCodec<F>::read(value, j, ctx)) return false;
            if (std::string problem = check(value); !problem.empty()) {
                ctx.error(problem);
                return false;
            }
            static_cast<T&>(c).*member = value;
            return true;
        };
        f.write = [member](const Component& c) { return FieldCodec<F>::write(static_cast<const T&>(c).*member); };
        info_.addField(std::move(f));
        return *this;
    }

    // A field kept in a part of the component (a plain member object, or one held in a Boxed): content names it
    // on the component as before, e.g. t.field("star1", &G::resultScreen, &MissionCompleteScreen::star1).
    template <class Part, class PartOwner, class F, class P>
    TypeBuilder& field(const char* name, Part PartOwner::*part, F P::*member) {
        static_assert(std::is_base_of_v<PartOwner, T>);
        FieldInfo f;
        f.name = name;
        f.typeName = FieldCodec<F>::typeName();
        f.read = [part, member](Component& c, const Json& j, FieldLoadContext& ctx) {
            return FieldCodec<F>::read(detail::partOf(static_cast<T&>(c).*part).*member, j, ctx);
        };
        f.write = [part, member](const Component& c) {
            return FieldCodec<F>::write(detail::partOf(static_cast<const T&>(c).*part).*member);
        };
        if constexpr (requires(F & v, const RefRemap& m) { FieldCodec<F>::remap(v, m); })
            f.remap = [part, member](Component& c, const RefRemap& m) {
                FieldCodec<F>::remap(detail::partOf(static_cast<T&>(c).*part).*member, m);
            };
        info_.addField(std::move(f));
        return *this;
    }

    template <class Owner>
    TypeBuilder& method(const char* name, void (Owner::*fn)()) {
        info_.addMethod({name, false, [fn](Component& c, int) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    template <class Owner>
    TypeBuilder& method(const char* name, void (Owner::*fn)(int)) {
        info_.addMethod({name, true, [fn](Component& c, int arg) { (static_cast<T&>(c).*fn)(arg); }});
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class T>
const TypeInfo& registerComponentType(const char* name) {
    std::function<std::unique_ptr<Component>()> factory;
    static_assert(std::is_base_of_v<typename T::BaseType, T>, "RL_COMPONENT names a base the class does not have");
    if constexpr (!std::is_abstract_v<T>) factory = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    detail::registeringClassName<T> = name;
    static TypeInfo info(name, &T::BaseType::staticType(), std::move(factory));
    info.setTicks({!std::is_same_v<decltype(&T::update), void (Component::*)()>,
                   !std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>,
                   !std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>});
    TypeBuilder<T> builder(info);
    T::describe(builder);
    TypeRegistry::instance().add(info);
    return info;
}

}  // namespace rl

// Inside the class body: declares the registered type, the clone and the field description.
#define RL_COMPONENT(Type, Base)                              \
public:                                                       \
    using BaseType = Base;                                    \
    using RegisteredType = Type;                              \
    static const ::rl::TypeInfo& staticType();                \
    const ::rl::TypeInfo& typeInfo() const override {         \
        return staticType();                                  \
    }                                                         \
    std::unique_ptr<::rl::Component> clone() const override { \
        return ::rl::cloneComponent<Type>(*this);             \
    }                                                         \
    static void describe(::rl::TypeBuilder<Type>& type);      \
                                                              \
private:

// In the class's .cpp file: registers it at start-up (the core library is linked whole, so this always runs).
#define RL_REGISTER_COMPONENT(Type)                                                   \
    const ::rl::TypeInfo& Type::staticType() {                                        \
        static const ::rl::TypeInfo& info = ::rl::registerComponentType<Type>(#Type); \
        return info;                                                                  \
    }                                                                                 \
    namespace {                                                                       \
    [[maybe_unused]] const ::rl::TypeInfo& rlRegistered##Type = Type::staticType();   \
    }

namespace rl {
template <class T>
std::unique_ptr<Component> cloneComponent(const T& original) {
    if constexpr (std::is_abstract_v<T>) {
        return nullptr;
    } else if constexpr (std::is_copy_constructible_v<T>) {
        return std::make_unique<T>(original);
    } else {
        static_assert(std::is_copy_constructible_v<T>,
                      "components are cloned by copy; give non-copyable members a copy constructor that resets them");
        return nullptr;
    }
}
}  // namespace rl
