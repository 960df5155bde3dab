// The bindings of one authored event (a trigger's enter event, a button's
// click), invoked in order. Authored as a JSON array of bindings.
#pragma once

#include <vector>

#include "engine/assets/EventBinding.h"

namespace eng {

class EventList : public std::vector<EventBinding> {
public:
    using std::vector<EventBinding>::vector;

    /// Invokes every binding in order; bindings added meanwhile run too.
    void Invoke() const { Invoke(nullptr); }
    /// The same, handing argument to the methods that take a component.
    void Invoke(Component* argument) const {
        for (size_t i = 0; i < size(); ++i)
            (*this)[i].Invoke(argument);
    }
};

}  // namespace eng
