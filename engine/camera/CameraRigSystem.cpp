#include "engine/camera/CameraRigSystem.h"

#include <algorithm>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/StateDrivenCamera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Time.h"

namespace eng {
namespace {

template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

template <class T>
void Remove(std::vector<T*>& list, T& item) {
    std::erase(list, &item);
}

}  // namespace

void CameraRigSystem::Register(VirtualCamera& camera) {
    camera._activationSerial = _nextSerial++;
    Remove(_cameras, camera);
    _cameras.push_back(&camera);
}

void CameraRigSystem::Unregister(VirtualCamera& camera) {
    Remove(_cameras, camera);
}

void CameraRigSystem::Register(CameraBrain& brain) {
    AddOnce(_brains, brain);
}

void CameraRigSystem::Unregister(CameraBrain& brain) {
    Remove(_brains, brain);
}

void CameraRigSystem::Register(StateDrivenCamera& selector) {
    AddOnce(_selectors, selector);
}

void CameraRigSystem::Unregister(StateDrivenCamera& selector) {
    Remove(_selectors, selector);
}

VirtualCamera* CameraRigSystem::HighestPriority() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : _cameras) {
        if (!camera->IsLive()) continue;
        // The list is in activation order, so >= lets the later one win a tie.
        if (!best || camera->Priority() >= best->Priority()) best = camera;
    }
    return best;
}

void CameraRigSystem::Step() {
    // Selectors may enable and disable cameras; work on copies of the lists, kept in buffers
    // that hold their storage so a frame allocates nothing.
    _selectorsStep.assign(_selectors.begin(), _selectors.end());
    for (StateDrivenCamera* selector : _selectorsStep)
        selector->UpdateSelection();

    // Cameras move on the clock of the first brain (scaled game time without one).
    const float dt = _brains.empty() ? Time::DeltaTime() : _brains.front()->DeltaTime();
    _camerasStep.assign(_cameras.begin(), _cameras.end());
    for (VirtualCamera* camera : _camerasStep) {
        if (camera->IsLive()) camera->UpdateCamera(dt);
    }
    VirtualCamera* best = HighestPriority();
    _brainsStep.assign(_brains.begin(), _brains.end());
    for (CameraBrain* brain : _brainsStep)
        brain->UpdateBrain(best, brain->DeltaTime());
}

}  // namespace eng
