// An engine module that takes part in the frame: physics, navigation,
// animation, tweens, the camera rig, input, rendering. Systems are created on
// first use through Engine::GetSystem<T>() and run in registration order
// within each phase.
#pragma once

namespace eng {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    /// 1. Platform events: window, touches, UI pointer dispatch.
    virtual void PlatformEvents() {}
    /// 2. After the FixedUpdate hooks of one step: one physics step and its callbacks.
    virtual void FixedStep(float /*fixedDeltaTime*/) {}
    /// 3. After Update hooks and update-phase timers (tweens).
    virtual void AfterUpdate() {}
    /// 4. Animation.
    virtual void Animate() {}
    /// 5. After LateUpdate hooks and late routines (camera rig).
    virtual void AfterLateUpdate() {}
    /// 6. Coalesced rebuilds (navigation meshes).
    virtual void Rebuild() {}
    /// 7. Drawing (skipped headless).
    virtual void Render() {}
    /// Called when the scene is about to be replaced.
    virtual void SceneUnloading() {}
};

}  // namespace eng
