/*
 * Reads and writes the clock state of the current engine, looked up anew on every call, or one
 * shared fallback state when there is none. Inside a fixed step, delta time and time since start
 * switch to the physics clock, so the same game code can run in both kinds of update.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace eng {
namespace {
TimeState g_noEngine;  // read when no engine runs (tools, template building)
}

TimeState& Time::State() {
    Engine* engine = Engine::Current();
    return engine ? engine->Clock() : g_noEngine;
}

float Time::DeltaTime() {
    const TimeState& s = State();
    return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::UnscaledDeltaTime() {
    return State().unscaledDeltaTime;
}
float Time::FixedDeltaTime() {
    return State().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    // Zero or a negative step becomes 0.0001 s, which keeps the step above zero.
    State().fixedDeltaTime = std::max(seconds, 1e-4f);
}
double Time::TimeSinceStart() {
    const TimeState& s = State();
    return s.inFixedStep ? s.fixedTime : s.scaledTime;
}
double Time::TimeSinceSceneLoad() {
    return TimeSinceStart() - State().sceneLoadTime;
}
double Time::UnscaledTime() {
    return State().unscaledTime;
}
double Time::RealTime() {
    return State().realTime;
}
float Time::TimeScale() {
    return State().timeScale;
}
void Time::SetTimeScale(float scale) {
    State().timeScale = std::max(scale, 0.f);
}
int64_t Time::FrameCount() {
    return State().frameCount;
}
int Time::TargetFrameRate() {
    return State().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    State().targetFrameRate = fps;
}
bool Time::InFixedStep() {
    return State().inFixedStep;
}

}  // namespace eng
