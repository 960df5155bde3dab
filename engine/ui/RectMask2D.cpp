/*
 * Gives the masked object a RectTransform when the mask is created.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void RectMask2D::OnCreate() {
    RectTransform::Of(GameObject());
}

}  // namespace eng
