// Reflection of authored fields. Every component and configuration type lists
// its fields once in `void Reflect(Fields& f)`:
//     f("_firingRange", _firingRange);
// The same list serves reading JSON, cloning templates and the debug inspector;
// each of those is a Fields visitor. Supported field types: bool, integers,
// enums, float, double, std::string, the math types, Curve, Gradient, Ref<T>,
// AssetRef<T>, structs with a Reflect member, and std::vector of any of these.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Curve.h"
#include "engine/math/Gradient.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"

namespace eng {

class Fields;
class Object;

enum class FieldKind {
    Bool,
    Int,
    Float,
    Double,
    String,
    Vector2,
    Vector3,
    Vector2Int,
    Quaternion,
    Color,
    Curve,
    Gradient,
    Enum,       ///< Stored as an integer; read and written through getInt/setInt.
    ObjectRef,  ///< Ref<T> to an object or component inside the same tree.
    AssetRef,   ///< AssetRef<T> to another asset.
    Struct,     ///< A value type with a Reflect member.
    List,       ///< std::vector of another field type.
};

/// Type-erased description of one field type; one static instance per C++ type.
struct FieldType {
    FieldKind kind;
    const char* name;  ///< Human-readable, for error texts ("float", "list", "reference").
    const std::type_info* type = nullptr;  ///< The field's own C++ type.

    // Int and Enum: the value as a 64-bit integer.
    int64_t (*getInt)(const void* field) = nullptr;
    void (*setInt)(void* field, int64_t value) = nullptr;

    // ObjectRef: setRef accepts a game object or a component and returns false
    // when neither it nor its game object offers the referenced type.
    const std::type_info* refTarget = nullptr;
    Object* (*getRef)(const void* field) = nullptr;
    bool (*setRef)(void* field, Object* target) = nullptr;

    // AssetRef: the asset id and a typed pointer (the database checks assetType).
    const std::type_info* assetType = nullptr;
    const std::string& (*getAssetId)(const void* field) = nullptr;
    void (*setAsset)(void* field, const std::string& id, void* asset) = nullptr;

    // Struct
    void (*reflect)(void* field, Fields& fields) = nullptr;

    // List
    const FieldType* element = nullptr;
    size_t (*size)(const void* field) = nullptr;
    void (*resize)(void* field, size_t count) = nullptr;
    void* (*at)(void* field, size_t index) = nullptr;

    /// Copy-assigns *src to *dst (both of this type); nullptr for types that cannot be copied.
    void (*copy)(void* dst, const void* src) = nullptr;
    /// Int: the range the C++ type holds (clamped to int64_t).
    int64_t intMin = 0;
    int64_t intMax = 0;
    /// AssetRef to a component or interface type: the T offered by a template's
    /// root object (the object itself, or its first component of type T), as the
    /// void* setAsset expects; nullptr when the root offers none. Unset for other T.
    void* (*assetFromObject)(Object* root) = nullptr;
};

template <class T>
const FieldType& FieldTypeOf();

/// A visitor over the fields of one object.
class Fields {
public:
    virtual ~Fields() = default;

    template <class T>
    void operator()(const char* name, T& value) {
        Visit(name, &value, FieldTypeOf<T>());
    }

    virtual void Visit(const char* name, void* value, const FieldType& type) = 0;
};

namespace detail {

/// std::vector, or a class derived from one (a list type with its own methods,
/// such as an event list).
template <class T>
struct IsVector : std::false_type {};
template <class T>
requires requires {
    typename T::value_type;
    typename T::allocator_type;
} && std::is_base_of_v<std::vector<typename T::value_type, typename T::allocator_type>, T>
struct IsVector<T> : std::true_type {
    using Element = typename T::value_type;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsAssetRef : std::false_type {};
template <class T>
struct IsAssetRef<AssetRef<T>> : std::true_type {
    using Target = T;
};
template <class T>
concept Reflectable = requires(T& t, Fields& f) {
    t.Reflect(f);
};

/// A reference authored as a path may name a game object or a component; this
/// finds the T it means: the object itself, its game object, or its first
/// component of type T.
template <class T>
T* ResolveRefTarget(Object* target) {
    if (auto* direct = dynamic_cast<T*>(target)) return direct;
    GameObject* go = dynamic_cast<GameObject*>(target);
    if (!go) {
        if (auto* component = dynamic_cast<Component*>(target)) go = &component->GameObject();
    }
    if (!go) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
        return go;
    } else if constexpr (std::is_same_v<T, Transform>) {
        return &go->Transform();
    } else {
        return go->template GetComponent<T>();
    }
}

/// Whether a field type can be copy-assigned; std::vector claims it can even
/// when its elements cannot, so lists ask their element type.
template <class T>
constexpr bool IsCopyable() {
    if constexpr (IsVector<T>::value) {
        return IsCopyable<typename IsVector<T>::Element>();
    } else {
        return std::is_copy_assignable_v<T>;
    }
}

/// A FieldType of the given kind whose copy function copy-assigns T.
template <class T>
FieldType MakeFieldType(FieldKind kind, const char* name) {
    FieldType f{kind, name, &typeid(T)};
    if constexpr (IsCopyable<T>()) {
        f.copy = [](void* dst, const void* src) { *static_cast<T*>(dst) = *static_cast<const T*>(src); };
    }
    return f;
}

}  // namespace detail

template <class T>
const FieldType& FieldTypeOf() {
    using namespace detail;
    if constexpr (std::is_same_v<T, bool>) {
        static const FieldType t = MakeFieldType<T>(FieldKind::Bool, "bool");
        return t;
    } else if constexpr (std::is_integral_v<T>) {
        static const FieldType t = [] {
            FieldType f = MakeFieldType<T>(FieldKind::Int, "integer");
            f.getInt = [](const void* p) { return static_cast<int64_t>(*static_cast<const T*>(p)); };
            f.setInt = [](void* p, int64_t v) { *static_cast<T*>(p) = static_cast<T>(v); };
            f.intMin = static_cast<int64_t>(std::numeric_limits<T>::min());
            if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(int64_t)) {
                f.intMax = std::numeric_limits<int64_t>::max();
            } else {
                f.intMax = static_cast<int64_t>(std::numeric_limits<T>::max());
            }
            return f;
        }();
        return t;
    } else if constexpr (std::is_enum_v<T>) {
        static const FieldType t = [] {
            FieldType f = MakeFieldType<T>(FieldKind::Enum, "enum");
            f.getInt = [](const void* p) { return static_cast<int64_t>(*static_cast<const T*>(p)); };
            f.setInt = [](void* p, int64_t v) { *static_cast<T*>(p) = static_cast<T>(v); };
            return f;
        }();
        return t;
    } else if constexpr (std::is_same_v<T, float>) {
        static const FieldType t = MakeFieldType<T>(FieldKind::Float, "number");
        return t;
    } else if constexpr (std::is_same_v<T, double>) {
        static const FieldType t = MakeFieldType<T>(FieldKind::Double, "number");
        return t;
    } else if constexpr (std::is_same_v<T, std::string>) {
        static const FieldType t = MakeFieldType<T>(FieldKind::String, "string");
        return t;
    } else if constexpr (std::is_same_v<T, eng::Vector2>) {
        static const FieldType t = MakeFieldType<T>(FieldKind::Vector2, "vector2");
        return t;
    } else if constexpr (std::is_same_v<T, eng::Vector3>) {
        static const FieldType t = MakeFieldType<T>(FieldKind::Vector3, "vector3");
        return t;
    } else if constexpr (std::is_same_v<T, eng::Vector2Int>) {
        static const FieldType t = MakeFieldType<T>(FieldKind::Vector2Int, "vector2int");
        return t;
    } else if constexpr (std::is_same_v<T, eng::Quaternion>) {
        static const FieldType t = MakeFieldType<T>(FieldKind::Quaternion, "rotation");
        return t;
    } else if constexpr (std::is_same_v<T, eng::Color>) {
        static const FieldType t = MakeFieldType<T>(FieldKind::Color, "color");
        return t;
    } else if constexpr (std::is_same_v<T, eng::Curve>) {
        static const FieldType t = MakeFieldType<T>(FieldKind::Curve, "curve");
        return t;
    } else if constexpr (std::is_same_v<T, eng::Gradient>) {
        static const FieldType t = MakeFieldType<T>(FieldKind::Gradient, "gradient");
        return t;
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        static const FieldType t = [] {
            FieldType f = MakeFieldType<T>(FieldKind::ObjectRef, "reference");
            f.refTarget = &typeid(Target);
            f.getRef = [](const void* p) -> Object* {
                Target* target = static_cast<const T*>(p)->Get();
                if constexpr (std::is_base_of_v<Object, Target>) {
                    return target;
                } else {
                    return dynamic_cast<Object*>(target);
                }
            };
            f.setRef = [](void* p, Object* target) {
                Target* resolved = target ? ResolveRefTarget<Target>(target) : nullptr;
                static_cast<T*>(p)->Reset(resolved);
                return resolved != nullptr || target == nullptr;
            };
            return f;
        }();
        return t;
    } else if constexpr (IsAssetRef<T>::value) {
        using Target = typename IsAssetRef<T>::Target;
        static const FieldType t = [] {
            FieldType f = MakeFieldType<T>(FieldKind::AssetRef, "asset reference");
            f.assetType = &typeid(Target);
            f.getAssetId = [](const void* p) -> const std::string& { return static_cast<const T*>(p)->Id(); };
            f.setAsset = [](void* p, const std::string& id, void* asset) {
                *static_cast<T*>(p) = T(id, static_cast<Target*>(asset));
            };
            if constexpr (std::is_polymorphic_v<Target> && !std::is_same_v<Target, GameObject>) {
                f.assetFromObject = [](Object* root) -> void* { return ResolveRefTarget<Target>(root); };
            }
            return f;
        }();
        return t;
    } else if constexpr (IsVector<T>::value) {
        using Element = typename IsVector<T>::Element;
        static const FieldType t = [] {
            FieldType f = MakeFieldType<T>(FieldKind::List, "list");
            f.element = &FieldTypeOf<Element>();
            f.size = [](const void* p) { return static_cast<const T*>(p)->size(); };
            f.resize = [](void* p, size_t n) { static_cast<T*>(p)->resize(n); };
            f.at = [](void* p, size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
            return f;
        }();
        return t;
    } else if constexpr (Reflectable<T>) {
        static const FieldType t = [] {
            FieldType f = MakeFieldType<T>(FieldKind::Struct, "object");
            f.reflect = [](void* p, Fields& fields) { static_cast<T*>(p)->Reflect(fields); };
            return f;
        }();
        return t;
    } else {
        static_assert(sizeof(T) == 0, "This type cannot be an authored field");
    }
}

}  // namespace eng
