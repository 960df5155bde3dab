/*
 * Answers whether an object may be interacted with or hit, and how opaque it is, by walking from
 * it to the root. The two gates stop at the first refusing group, while alpha multiplies along the
 * chain. Nothing is cached, so a query reads the groups' current state.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace eng {

namespace {

// Visits the enabled groups from the object up; the visitor returns false to stop.
template <class Visit>
void ForEachGroup(const GameObject& object, Visit visit) {
    for (const Transform* t = &object.Transform(); t; t = t->Parent()) {
        for (CanvasGroup* group : t->GameObject().GetComponents<CanvasGroup>()) {
            if (!group->Enabled()) continue;
            // Visited before its flag is tested, so a group that ignores its parents still counts
            // itself.
            if (!visit(*group) || group->IgnoreParentGroups()) return;
        }
    }
}

}  // namespace

bool CanvasGroup::AllowsInteraction(const eng::GameObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.Interactable(); });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const eng::GameObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.BlocksRaycasts(); });
    return allowed;
}

float CanvasGroup::CombinedAlpha(const eng::GameObject& object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        // Two nested groups at 0.5 give 0.25.
        alpha *= g.Alpha();
        return true;
    });
    return alpha;
}

void CanvasGroup::Reflect(Fields& f) {
    f("alpha", _alpha);
    f("interactable", _interactable);
    f("blocksRaycasts", _blocksRaycasts);
    f("ignoreParentGroups", _ignoreParentGroups);
}

}  // namespace eng
