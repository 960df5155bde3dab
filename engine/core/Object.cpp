/*
 * Numbers objects upwards from 1 and sends Destroy to the game object itself or, for a component,
 * to the game object that holds it.
 */
#include "engine/core/Object.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace eng {
namespace {
int64_t g_nextInstanceId = 1;
}

Object::Object() : _handle(std::make_shared<ObjectHandle>()), _instanceId(g_nextInstanceId++) {}

Object::~Object() {
    // Refs can keep the handle beyond this object's life, so it must read dead here.
    _handle->alive = false;
}

void Destroy(Object* object) {
    if (!object || object->IsDestroyed()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        go->DestroyNow();
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        component->GameObject().DestroyComponent(component);
    }
}

}  // namespace eng
