// Names of component and configuration types, their factories and their
// bindable methods (what authored event bindings and animation events call by
// name). Each engine module and game subsystem registers its types once at
// start-up through a Register...Types() function, because static registration
// objects in static libraries are dropped by the linker.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace eng {

class Component;
class Fields;

/// A method a component exposes by name, taking an optional int/float/string argument, or the
/// component the event carries (a trigger event's collider).
struct MethodArgs {
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    Component* componentValue = nullptr;  ///< Set by the raiser of the event; nullptr when it carries none.
};
using BoundMethod = std::function<void(Component&, const MethodArgs&)>;

struct TypeInfo {
    TypeInfo(std::string name_, std::type_index type_,
             std::function<std::unique_ptr<Component>()> createComponent_ = {},
             std::function<std::shared_ptr<void>()> createConfig_ = {},
             std::function<void(void*, Fields&)> reflectConfig_ = {},
             std::map<std::string, BoundMethod, std::less<>> methods_ = {}, const TypeInfo* base_ = nullptr)
        : name(std::move(name_)),
          type(type_),
          createComponent(std::move(createComponent_)),
          createConfig(std::move(createConfig_)),
          reflectConfig(std::move(reflectConfig_)),
          methods(std::move(methods_)),
          base(base_) {}

    std::string name;
    std::type_index type;
    /// Components only.
    std::function<std::unique_ptr<Component>()> createComponent;
    /// Configuration types only: a fresh default instance (owned through the deleter).
    std::function<std::shared_ptr<void>()> createConfig;
    /// Configuration types only: visits the fields of an instance.
    std::function<void(void*, Fields&)> reflectConfig;
    std::map<std::string, BoundMethod, std::less<>> methods;
    const TypeInfo* base = nullptr;  ///< Methods are inherited from the registered base.
    /// Components and abstract component bases or interfaces: whether a component
    /// is of this type or derived from it ("ref:#Collider" finds a BoxCollider).
    std::function<bool(const Component&)> isInstance;
    /// Enums registered with names: authored as a name or as the integer.
    std::vector<std::pair<std::string, int64_t>> enumValues;

    const BoundMethod* FindMethod(std::string_view method) const;
    /// The name of an enum value, or nullptr when it has none.
    const std::string* EnumName(int64_t value) const {
        for (const auto& [n, v] : enumValues) {
            if (v == value) return &n;
        }
        return nullptr;
    }
};

class TypeRegistry {
public:
    template <class T>
    static TypeInfo& Component(std::string name) {
        TypeInfo& info = Add(std::move(name), typeid(T));
        info.createComponent = [] { return std::unique_ptr<eng::Component>(new T()); };
        info.isInstance = [](const eng::Component& c) {
            if constexpr (std::is_base_of_v<T, eng::Component>) {
                return true;
            } else {
                return dynamic_cast<const T*>(&c) != nullptr;
            }
        };
        return info;
    }

    /// An abstract component base or an interface components implement: it has
    /// no factory, but references and overrides may name it ("#IDamageReceiver").
    template <class T>
    static TypeInfo& Abstract(std::string name) {
        TypeInfo& info = Add(std::move(name), typeid(T));
        info.isInstance = [](const eng::Component& c) {
            if constexpr (std::is_base_of_v<T, eng::Component>) {
                return true;
            } else {
                return dynamic_cast<const T*>(&c) != nullptr;
            }
        };
        return info;
    }

    /// An enum whose values may be authored by name as well as by number.
    template <class T>
    requires std::is_enum_v<T>
    static TypeInfo& Enum(std::string name, std::vector<std::pair<std::string, T>> values) {
        TypeInfo& info = Add(std::move(name), typeid(T));
        info.enumValues.clear();
        for (auto& [n, v] : values)
            info.enumValues.emplace_back(std::move(n), static_cast<int64_t>(v));
        return info;
    }

    template <class T>
    static TypeInfo& Config(std::string name) {
        TypeInfo& info = Add(std::move(name), typeid(T));
        info.createConfig = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
        info.reflectConfig = [](void* p, Fields& f) { static_cast<T*>(p)->Reflect(f); };
        return info;
    }

    /// Registers obj.method() / method(int) / method(float) / method(string) under name.
    template <class T>
    static void Method(std::string_view method, void (T::*fn)()) {
        Info<T>().methods[std::string(method)] = [fn](eng::Component& c, const MethodArgs&) {
            (static_cast<T&>(c).*fn)();
        };
    }
    template <class T>
    static void Method(std::string_view method, void (T::*fn)(int)) {
        Info<T>().methods[std::string(method)] = [fn](eng::Component& c, const MethodArgs& a) {
            (static_cast<T&>(c).*fn)(a.intValue);
        };
    }
    template <class T>
    static void Method(std::string_view method, void (T::*fn)(float)) {
        Info<T>().methods[std::string(method)] = [fn](eng::Component& c, const MethodArgs& a) {
            (static_cast<T&>(c).*fn)(a.floatValue);
        };
    }
    template <class T>
    static void Method(std::string_view method, void (T::*fn)(const std::string&)) {
        Info<T>().methods[std::string(method)] = [fn](eng::Component& c, const MethodArgs& a) {
            (static_cast<T&>(c).*fn)(a.stringValue);
        };
    }
    /// A method taking the component the event carries; not called when the event carries none or
    /// one of another type.
    template <class T, class A>
    requires std::is_class_v<A> &&
        (!std::is_same_v<std::remove_cv_t<A>, std::string>)static void Method(std::string_view method,
                                                                              void (T::*fn)(A&)) {
        Info<T>().methods[std::string(method)] = [fn](eng::Component& c, const MethodArgs& a) {
            if (auto* argument = dynamic_cast<A*>(a.componentValue)) (static_cast<T&>(c).*fn)(*argument);
        };
    }
    /// Declares that Derived inherits Base's bindable methods.
    template <class Derived, class Base>
    static void Inherits() {
        Info<Derived>().base = &Info<Base>();
    }

    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    template <class T>
    static TypeInfo& Info() {
        TypeInfo* info = FindMutable(typeid(T));
        if (!info) info = &Add(typeid(T).name(), typeid(T));
        return *info;
    }
    static std::vector<const TypeInfo*> All();

private:
    static TypeInfo& Add(std::string name, std::type_index type);
    static TypeInfo* FindMutable(std::type_index type);
};

}  // namespace eng
