#pragma once
// Frame clock. Scaled time drives game logic, waits and delayed calls; unscaled time drives the
// front's loop, adverts and loading. A time scale of 0 freezes scaled time but frames keep coming.
#include <cstdint>

namespace qb {

class Trace;

class Time {
public:
    // The longest frame the clock advances, in unscaled seconds. A longer one (a breakpoint, a
    // suspended machine, a slow disk) is a stall, not play: it advances this much and game time falls
    // behind the wall clock instead of leaping. A second keeps every frame a headless run may ask for.
    static constexpr float kMaxFrameTime = 1.0f;

    explicit Time(Trace* trace = nullptr) : trace_(trace) {}
    void setTrace(Trace* trace) { trace_ = trace; }

    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale);

    // Seconds of the last frame, scaled / unscaled.
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    // At least 0.1 ms: a zero step would never drain the accumulator.
    void setFixedDeltaTime(float s);
    // Fixed steps one frame may take: enough for the longest frame at time scale 1. A frame that owes
    // more (a high time scale) drops the rest, and the simulation falls behind instead of hanging.
    int maxFixedSteps() const { return maxFixedSteps_; }
    // Seconds since the run began.
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    int64_t frameCount() const { return frameCount_; }
    // Whether scaled / unscaled time has reached a deadline. Every timed wait, delayed call and
    // delayed destruction asks here, so equal delays end in the same frame.
    bool reached(double deadline) const;
    bool reachedUnscaled(double deadline) const;
    // True while fixed steps run, where deltaTime() reads the fixed step.
    bool inFixedStep() const { return inFixedStep_; }

    // Called by the engine's frame loop only. The frame time is held to [0, kMaxFrameTime]; a NaN is 0.
    void beginFrame(float unscaledDt);
    // Returns true while another fixed step is due this frame, and advances the accumulator.
    bool nextFixedStep();
    void endFixedSteps();

private:
    static int stepsFor(float fixedStep);

    Trace* trace_;
    float timeScale_ = 1;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float fixedDeltaTime_ = 0.02f;
    int maxFixedSteps_ = stepsFor(fixedDeltaTime_);
    int fixedStepsThisFrame_ = 0;
    float frameDelta_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    double fixedAccumulator_ = 0;
    int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace qb
