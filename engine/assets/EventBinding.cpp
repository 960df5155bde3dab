/*
 * Resolves an authored method name against the registered type of the target component, then of
 * its siblings, and calls the first match with all the arguments bundled.
 */
#include "engine/assets/EventBinding.h"

#include <typeindex>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace eng {
namespace {

const BoundMethod* MethodOf(const Component& component, std::string_view method) {
    // typeid on a reference yields the component's dynamic type, not Component.
    const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(component)));
    return info ? info->FindMethod(method) : nullptr;
}

}  // namespace

void EventBinding::Invoke(Component* argument) const {
    Component* receiver = target.Get();
    if (!receiver) return;
    const BoundMethod* bound = MethodOf(*receiver, method);
    if (!bound) {
        for (const auto& other : receiver->GameObject().Components()) {
            if (other.get() == receiver || other->IsDestroyed()) continue;
            if ((bound = MethodOf(*other, method))) {
                // The call must go to the component whose type has the method, so receiver moves
                // along with bound.
                receiver = other.get();
                break;
            }
        }
    }
    if (!bound) {
        if (!_unknownReported) {
            _unknownReported = true;
            Log::Error("EventBinding: " + std::string(target->TypeName()) + " on '" +
                       target->GameObject().Name() + "' has no bindable method '" + method + "'");
        }
        return;
    }
    (*bound)(*receiver, MethodArgs{intArg, floatArg, stringArg, argument});
}

}  // namespace eng
