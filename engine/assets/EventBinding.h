// An authored call: a component and the name of one of its bindable methods
// (TypeRegistry::Method), with the argument the method takes. Trigger events,
// button clicks and animation events are lists of these. In JSON:
//   {"target": "ref:Door#DoorController", "method": "Open", "intArg": 2}
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace eng {

struct EventBinding {
    Ref<Component> target;  ///< Empty or destroyed: Invoke does nothing.
    std::string method;     ///< Registered on the target's type or a registered base.
    int intArg = 0;         ///< Passed to a method taking an int.
    float floatArg = 0;     ///< Passed to a method taking a float.
    std::string stringArg;  ///< Passed to a method taking a string.

    /// Calls the method. When the target's type has no such method, the other
    /// components of the target's object are tried in order (a target authored
    /// as an object path names its first component). An unknown method is
    /// logged once per binding, naming the component type and the method.
    void Invoke() const { Invoke(nullptr); }
    /// The same, handing argument to a method that takes a component (a trigger's collider).
    void Invoke(Component* argument) const;

    void Reflect(Fields& f) {
        f("target", target);
        f("method", method);
        f("intArg", intArg);
        f("floatArg", floatArg);
        f("stringArg", stringArg);
    }

private:
    mutable bool _unknownReported = false;
};

}  // namespace eng
