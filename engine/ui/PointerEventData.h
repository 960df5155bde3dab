#pragma once
// What a pointer handler learns about one finger (or the mouse, finger 0). Positions are window
// pixels with the origin at the bottom-left corner. The object pointers are valid during the call.

#include "engine/math/Vector2.h"

namespace eng {

class GameObject;

struct PointerEventData {
    int pointerId = 0;              ///< Finger id; the mouse is 0.
    Vector2 position;               ///< Current position, pixels.
    Vector2 delta;                  ///< Movement since the previous event of this pointer, pixels.
    Vector2 pressPosition;          ///< Where the finger went down, pixels.
    double pressTime = 0;           ///< Unscaled time of the press, seconds.
    bool dragging = false;          ///< A drag has begun (the threshold was crossed).
    bool eligibleForClick = false;  ///< Released now, this press would still click.
    bool useDragThreshold = true;   ///< A potential-drag handler may clear it to drag at once.
    GameObject* pointerCurrentRaycast = nullptr;  ///< The raycast target under the pointer, or null.
    GameObject* pointerPress = nullptr;           ///< The object that took the press, or null.
    GameObject* pointerDrag = nullptr;            ///< The object receiving drag events, or null.
};

}  // namespace eng
