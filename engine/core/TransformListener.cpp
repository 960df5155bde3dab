/*
 * Links listeners into a list headed by the transform and joined both ways, so detaching needs no
 * search.
 */
#include "engine/core/TransformListener.h"

#include "engine/core/Transform.h"

namespace eng {

void TransformListener::Watch(Transform& transform) {
    if (_watched == &transform) return;
    Detach();
    _watched = &transform;
    _next = transform._listeners;
    if (_next) _next->_previous = this;
    transform._listeners = this;
    transform.ClearSubtreeMarks();  // so that the next write reaches this listener
}

void TransformListener::ExpectNextWrite() const {
    if (_watched) _watched->ClearSubtreeMarks();
}

void TransformListener::Detach() {
    if (!_watched) return;
    // Without a previous link this listener is the head, so the transform itself must point to the
    // next.
    if (_previous) {
        _previous->_next = _next;
    } else {
        _watched->_listeners = _next;
    }
    if (_next) _next->_previous = _previous;
    _watched = nullptr;
    _previous = _next = nullptr;
}

}  // namespace eng
