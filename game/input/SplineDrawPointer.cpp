/*
 * Places the marker object on the drawn line's smoothed tip and hides it outside a live stroke.
 * The subscriptions made in OnCreate cache the flags that Visible() combines, and each then calls
 * Refresh. LateUpdate calls Refresh as well, because the tip can move while none of those values
 * change.
 */
#include "game/input/SplineDrawPointer.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/core/GameManager.h"
#include "game/input/InputDrawer.h"
#include "game/input/SplineDrawInput.h"
#include "game/world/Chunk.h"

namespace game {

void SplineDrawPointer::OnCreate() {
    _drawInput.Reset(SplineDrawInput::Find());
    if (GameManager* manager = GameManager::Instance()) {
        manager->CurrentChunk()
            .Subscribe([this](const eng::Ref<Chunk>& chunk) {
                _chunkPos = chunk ? chunk->Transform().Position() : eng::Vector3::Zero();
                Refresh();
            })
            .AddTo(_compositeDisposable);
        manager->GameState()
            .Subscribe([this](const GameStates& state) {
                _isValidGameState = state == GameStates::Draw;
                Refresh();
            })
            .AddTo(_compositeDisposable);
    }
    if (SplineDrawInput* input = _drawInput.Get()) {
        input->IsInputActive()
            .Subscribe([this](const bool& active) {
                _inputEnabled = active;
                Refresh();
            })
            .AddTo(_compositeDisposable);
        input->InputPointsPoints()
            .ObserveCountChanged(
                [this](int count) {
                    _pointsExists = count > 0;
                    Refresh();
                },
                true)
            .AddTo(_compositeDisposable);
    }
    // With neither manager nor input found, the flags are still false, so this call hides a marker
    // that was left active in the scene.
    Refresh();
}

void SplineDrawPointer::Refresh() {
    eng::GameObject* visual = _visualRoot.Get();
    if (!visual) return;
    const bool visible = Visible();
    // Refresh runs every frame, so the object is switched only on a real change.
    if (visual->ActiveSelf() != visible) visual->SetActive(visible);
    const InputDrawer* drawer = _inputDrawer.Get();
    if (!visible || !drawer) return;
    const eng::Vector3 tip = drawer->CurLastSmoothPoint().Value();
    visual->Transform().SetPosition(tip);
    const SplineDrawInput* input = _drawInput.Get();
    // The list itself is checked, not the cached _pointsExists, because the index below would be
    // -1 on an empty chain.
    if (!_alignRotation || !input || input->InputPointsPoints().Empty()) return;
    const auto& chain = input->InputPointsPoints();
    // The heading runs from the last chain point to the tip: from (2, 0, 3) to (2, 0, 3.5) it is
    // (0, 0, 1).
    const eng::Vector3 along = (tip - chain[chain.Count() - 1]).Normalized();
    // At the chain's end the tip has no direction yet: keep the last heading.
    if (along.SqrMagnitude() > 0) visual->Transform().SetRotation(eng::Quaternion::LookRotation(along));
}

void SplineDrawPointer::Reflect(eng::Fields& f) {
    f("_visualRoot", _visualRoot);
    f("_alignRotation", _alignRotation);
    f("_inputDrawer", _inputDrawer);
}

}  // namespace game
