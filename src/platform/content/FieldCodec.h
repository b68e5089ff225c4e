#pragma once
// How each kind of field value is read from content, written back and remapped when a tree is cloned.
#include <concepts>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/content/EnumNames.h"
#include "platform/content/FieldLoadContext.h"
#include "platform/content/TypeInfo.h"
#include "platform/core/Ref.h"
#include "platform/json/Json.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace rl {

class GameObject;

template <class F, class = void>
struct FieldCodec;  // no codec: the field type is not supported in content

// Plain records (a struct of fields) declare their fields once:
//   static void describeFields(rl::FieldList<Waypoint>& f) { f.add("speed", &Waypoint::speed); }
template <class R>
class FieldList;

template <class R>
concept ContentRecord = requires(FieldList<R>& list) {
    R::describeFields(list);
};

namespace detail {
bool readNumber(const Json& j, double& out, FieldLoadContext& ctx, bool wantInt);
bool readFloats(const Json& j, float* out, int count, FieldLoadContext& ctx, const char* what);
const TypeInfo& gameObjectMarker();
// A component class's name, set as its registration starts: a field referring to its own class (a next stage, a
// linked waypoint) is described while staticType() is still being initialised, so it must not call it.
template <class T>
inline const char* registeringClassName = nullptr;
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static std::string typeName() { return "bool"; }
    static bool read(bool& out, const Json& j, FieldLoadContext& ctx) {
        if (!j.isBool()) {
            ctx.error(std::string("expected true or false, got ") + Json::describe(j.kind()));
            return false;
        }
        out = j.asBool();
        return true;
    }
    static Json write(const bool& v) { return Json(v); }
};

template <class N>
    requires(std::is_arithmetic_v<N> && !std::is_same_v<N, bool>)
struct FieldCodec<N> {
    static std::string typeName() { return std::is_integral_v<N> ? "int" : "float"; }
    static bool read(N& out, const Json& j, FieldLoadContext& ctx) {
        double d;
        if (!detail::readNumber(j, d, ctx, std::is_integral_v<N>)) return false;
        // Converting a value the type cannot hold is undefined, so it is refused here.
        const double low = static_cast<double>(std::numeric_limits<N>::lowest());
        const double high = static_cast<double>(std::numeric_limits<N>::max());
        if (std::is_integral_v<N> ? !(d >= low && d < high + 1.0) : !(d >= low && d <= high)) {
            if constexpr (std::is_integral_v<N>)
                ctx.error("expected an integer from " + std::to_string(std::numeric_limits<N>::lowest()) + " to " +
                          std::to_string(std::numeric_limits<N>::max()) + ", got " + j.dump());
            else
                ctx.error("expected a number within float range, got " + j.dump());
            return false;
        }
        out = static_cast<N>(d);
        return true;
    }
    static Json write(const N& v) {
        if constexpr (std::is_integral_v<N>)
            return Json(static_cast<int64_t>(v));
        else
            return Json(static_cast<double>(v));
    }
};

template <>
struct FieldCodec<std::string> {
    static std::string typeName() { return "text"; }
    static bool read(std::string& out, const Json& j, FieldLoadContext& ctx) {
        if (!j.isString()) {
            ctx.error(std::string("expected a text, got ") + Json::describe(j.kind()));
            return false;
        }
        out = j.asString();
        return true;
    }
    static Json write(const std::string& v) { return Json(v); }
};

template <>
struct FieldCodec<Vector3> {
    static std::string typeName() { return "Vector3"; }
    static bool read(Vector3& out, const Json& j, FieldLoadContext& ctx) {
        float f[3];
        if (!detail::readFloats(j, f, 3, ctx, "three numbers [x, y, z]")) return false;
        out = {f[0], f[1], f[2]};
        return true;
    }
    static Json write(const Vector3& v) {
        Json a = Json::array();
        a.push(v.x), a.push(v.y), a.push(v.z);
        return a;
    }
};

template <>
struct FieldCodec<Vector2> {
    static std::string typeName() { return "Vector2"; }
    static bool read(Vector2& out, const Json& j, FieldLoadContext& ctx) {
        float f[2];
        if (!detail::readFloats(j, f, 2, ctx, "two numbers [x, y]")) return false;
        out = {f[0], f[1]};
        return true;
    }
    static Json write(const Vector2& v) {
        Json a = Json::array();
        a.push(v.x), a.push(v.y);
        return a;
    }
};

template <>
struct FieldCodec<Color> {
    static std::string typeName() { return "Color"; }
    static bool read(Color& out, const Json& j, FieldLoadContext& ctx) {
        float f[4];
        if (!detail::readFloats(j, f, 4, ctx, "four numbers [r, g, b, a]")) return false;
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }
    static Json write(const Color& c) {
        Json a = Json::array();
        a.push(c.r), a.push(c.g), a.push(c.b), a.push(c.a);
        return a;
    }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quaternion> {
    static std::string typeName() { return "rotation (Euler degrees)"; }
    static bool read(Quaternion& out, const Json& j, FieldLoadContext& ctx) {
        float f[3];
        if (!detail::readFloats(j, f, 3, ctx, "three Euler angles [x, y, z]")) return false;
        out = Quaternion::euler(f[0], f[1], f[2]);
        return true;
    }
    static Json write(const Quaternion& q) { return FieldCodec<Vector3>::write(q.eulerAngles()); }
};

template <NamedEnum E>
struct FieldCodec<E> {
    static std::string typeName() { return "enum"; }
    static bool read(E& out, const Json& j, FieldLoadContext& ctx) {
        if (j.isString()) {
            if (auto v = enumFromName<E>(j.asString())) {
                out = *v;
                return true;
            }
        }
        std::string allowed;
        for (const auto& n : enumNames(E{}))
            allowed += (allowed.empty() ? "" : ", ") + n;
        ctx.error("expected one of " + allowed + ", got " + (j.isString() ? "\"" + j.asString() + "\"" : j.dump()));
        return false;
    }
    static Json write(const E& v) { return Json(enumName(v)); }
};

// References: "@path/from/root" for a scene object, "@path:Type" for a component; null for none.
template <class T>
struct FieldCodec<Ref<T>> {
    static const TypeInfo* componentType() {
        if constexpr (std::is_same_v<T, GameObject>)
            return nullptr;
        else
            return &T::staticType();
    }
    static std::string typeName() {
        if constexpr (std::is_same_v<T, GameObject>)
            return "object reference";
        else if (detail::registeringClassName<T>)
            return std::string(detail::registeringClassName<T>) + " reference";
        else
            return T::staticType().name() + " reference";
    }
    static bool read(Ref<T>& out, const Json& j, FieldLoadContext& ctx) {
        if (j.isNull()) {
            out.reset();
            return true;
        }
        if (!j.isString() || j.asString().empty() || j.asString()[0] != '@') {
            ctx.error(std::string("expected a reference \"@path\" or null, got ") +
                      (j.isString() ? "\"" + j.asString() + "\"" : Json::describe(j.kind())));
            return false;
        }
        Ref<T>* target = &out;
        ctx.deferReference(j.asString(), componentType(),
                           [target](Object* o) { *target = Ref<T>(dynamic_cast<T*>(o)); });
        return true;
    }
    static Json write(const Ref<T>&) { return Json(); }
    static void remap(Ref<T>& r, const RefRemap& map) {
        if (T* t = r.get()) r = Ref<T>(dynamic_cast<T*>(map(t)));
    }
};

template <class F>
struct FieldCodec<std::vector<F>> {
    static std::string typeName() { return "list of " + FieldCodec<F>::typeName(); }
    static bool read(std::vector<F>& out, const Json& j, FieldLoadContext& ctx) {
        if (!j.isArray()) {
            ctx.error(std::string("expected an array, got ") + Json::describe(j.kind()));
            return false;
        }
        // Sized up front: deferred references keep pointers into the elements.
        out.clear();
        out.resize(j.size());
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) {
            FieldPathScope scope(ctx, FieldPathScope::Index{i});
            ok = FieldCodec<F>::read(out[i], j[i], ctx) && ok;
        }
        return ok;
    }
    static Json write(const std::vector<F>& v) {
        Json a = Json::array();
        for (const auto& e : v)
            a.push(FieldCodec<F>::write(e));
        return a;
    }
    static void remap(std::vector<F>& v, const RefRemap& map) {
        if constexpr (requires(F & f) { FieldCodec<F>::remap(f, map); })
            for (auto& e : v)
                FieldCodec<F>::remap(e, map);
    }
};

template <class R>
class FieldList {
public:
    struct Entry {
        std::string name;
        std::function<bool(R&, const Json&, FieldLoadContext&)> read;
        std::function<Json(const R&)> write;
        std::function<void(R&, const RefRemap&)> remap;
    };
    template <class F>
    FieldList& add(const char* name, F R::*member) {
        Entry e;
        e.name = name;
        e.read = [member](R& r, const Json& j, FieldLoadContext& ctx) {
            return FieldCodec<F>::read(r.*member, j, ctx);
        };
        e.write = [member](const R& r) { return FieldCodec<F>::write(r.*member); };
        if constexpr (requires(F & f, const RefRemap& m) { FieldCodec<F>::remap(f, m); })
            e.remap = [member](R& r, const RefRemap& m) { FieldCodec<F>::remap(r.*member, m); };
        entries.push_back(std::move(e));
        return *this;
    }
    std::vector<Entry> entries;
};

template <ContentRecord R>
struct FieldCodec<R> {
    static const FieldList<R>& fields() {
        static const FieldList<R> list = [] {
            FieldList<R> l;
            R::describeFields(l);
            return l;
        }();
        return list;
    }
    static std::string typeName() { return "record"; }
    static bool read(R& out, const Json& j, FieldLoadContext& ctx) {
        if (!j.isObject()) {
            ctx.error(std::string("expected an object, got ") + Json::describe(j.kind()));
            return false;
        }
        bool ok = true;
        for (const auto& [key, value] : j.members()) {
            const typename FieldList<R>::Entry* entry = nullptr;
            for (const auto& e : fields().entries)
                if (e.name == key) entry = &e;
            FieldPathScope scope(ctx, FieldPathScope::Member{key});
            if (!entry) {
                ctx.error("unknown field");
                ok = false;
                continue;
            }
            ok = entry->read(out, value, ctx) && ok;
        }
        return ok;
    }
    static Json write(const R& r) {
        Json o = Json::object();
        for (const auto& e : fields().entries)
            o.set(e.name, e.write(r));
        return o;
    }
    static void remap(R& r, const RefRemap& map) {
        for (const auto& e : fields().entries)
            if (e.remap) e.remap(r, map);
    }
};

}  // namespace rl
