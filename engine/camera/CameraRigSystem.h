// Runs the camera rig once a frame, after the LateUpdate hooks (targets have moved by then):
// state-driven selectors pick their cameras, every live virtual camera moves toward its goal, then
// every brain chooses among them, blends and writes its camera.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"

namespace eng {

class CameraBrain;
class StateDrivenCamera;
class VirtualCamera;

class CameraRigSystem final : public EngineSystem {
public:
    void Register(VirtualCamera& camera);
    void Unregister(VirtualCamera& camera);
    void Register(CameraBrain& brain);
    void Unregister(CameraBrain& brain);
    void Register(StateDrivenCamera& selector);
    void Unregister(StateDrivenCamera& selector);

    /// Registers a rig member with the current engine's rig (its OnEnable).
    template <class T>
    static void Join(T& member) {
        if (Engine* engine = Engine::Current()) engine->GetSystem<CameraRigSystem>().Register(member);
    }
    /// Unregisters a rig member (its OnDisable).
    template <class T>
    static void Leave(T& member) {
        if (Engine* engine = Engine::Current()) {
            if (auto* rig = engine->FindSystem<CameraRigSystem>()) rig->Unregister(member);
        }
    }

    /// Live virtual cameras, in the order they went live.
    const std::vector<VirtualCamera*>& Cameras() const { return _cameras; }
    /// The live camera of highest priority; a tie goes to the one that went live last.
    VirtualCamera* HighestPriority() const;

    /// One rig step (the engine calls it in the late phase; tools may call it directly).
    void Step();
    void AfterLateUpdate() override { Step(); }

private:
    std::vector<VirtualCamera*> _cameras;
    std::vector<CameraBrain*> _brains;
    std::vector<StateDrivenCamera*> _selectors;
    // Step's copies of the three lists, reused from frame to frame.
    std::vector<StateDrivenCamera*> _selectorsStep;
    std::vector<VirtualCamera*> _camerasStep;
    std::vector<CameraBrain*> _brainsStep;
    std::uint64_t _nextSerial = 1;
};

}  // namespace eng
