// Base of everything that lives in a scene (game objects and components).
// Destruction is logical and immediate: IsDestroyed() turns true and every
// Ref<T> to the object reads empty at once; the memory is freed at the end of
// the frame, so raw pointers on the current call stack stay valid until then.
#pragma once

#include <cstdint>
#include <memory>

namespace eng {

/// Shared between an object and every Ref that points to it.
struct ObjectHandle {
    bool alive = true;  ///< False from the moment the object is destroyed.
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    int64_t InstanceId() const { return _instanceId; }
    bool IsDestroyed() const { return !_handle->alive; }
    const std::shared_ptr<ObjectHandle>& Handle() const { return _handle; }

protected:
    Object();
    void MarkDestroyed() { _handle->alive = false; }

private:
    std::shared_ptr<ObjectHandle> _handle;
    int64_t _instanceId;
};

/// Destroys a game object (with its children) or a single component. Safe to
/// call on something already destroyed and on nullptr.
void Destroy(Object* object);

}  // namespace eng
