// The engine's clocks, read by game code through static accessors that refer
// to the current engine. Three clocks: scaled game time, unscaled time and the
// monotonic real clock (never the calendar clock).
#pragma once

#include <cstdint>

namespace eng {

/// The clock state of one engine. The engine advances it once per frame.
struct TimeState {
    double scaledTime = 0;    ///< Seconds of game time since start.
    double unscaledTime = 0;  ///< Seconds of frame time since start, ignoring the scale.
    double realTime = 0;      ///< Monotonic seconds since start.
    float deltaTime = 0;      ///< Scaled delta of this frame (fixed step inside FixedUpdate).
    float unscaledDeltaTime = 0;
    float timeScale = 1;            ///< [Limit: >= 0]
    float fixedDeltaTime = 0.02f;   ///< Seconds of game time per physics step. [Limit: > 0]
    float maximumDeltaTime = 0.1f;  ///< Unscaled frame delta cap, so a stall does not explode physics.
    int targetFrameRate = 60;       ///< Frames per second the real-time loop aims at; <= 0 means unthrottled.
    int64_t frameCount = 0;
    bool inFixedStep = false;
    double fixedTime = 0;      ///< Game time at the current/last physics step.
    double sceneLoadTime = 0;  ///< Scaled time at which the active scene was loaded.
};

class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static double TimeSinceStart();  ///< Scaled.
    /// Scaled seconds since the active scene was loaded (counted from the end of the frame that loaded it).
    static double TimeSinceSceneLoad();
    static double UnscaledTime();
    static double RealTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static int64_t FrameCount();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool InFixedStep();

    /// The current engine's state (for the engine and tools).
    static TimeState& State();
};

}  // namespace eng
