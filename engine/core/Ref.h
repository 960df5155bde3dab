// Ref<T>: the only way to keep a reference to an object or component across
// frames. It reads empty as soon as its target is destroyed. T may also be an
// interface implemented by a component.
#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace eng {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    T* Get() const { return _handle && _handle->alive ? _target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Reset(T* target = nullptr) {
        _target = target;
        _handle.reset();
        if (!target) return;
        const Object* object = nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            object = target;
        } else {
            object = dynamic_cast<const Object*>(target);
        }
        if (object) _handle = object->Handle();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* _target = nullptr;
    std::shared_ptr<ObjectHandle> _handle;
};

}  // namespace eng
