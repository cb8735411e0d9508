#include "platform/engine/Time.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Trace.h"

namespace qb {

namespace {
// Float frame times summed in double land a hair off exact deadlines.
constexpr double kDeadlineSlack = 1e-6;
constexpr float kMinFixedStep = 1e-4f;
}  // namespace

bool Time::reached(double deadline) const {
    return time_ + kDeadlineSlack >= deadline;
}
bool Time::reachedUnscaled(double deadline) const {
    return unscaledTime_ + kDeadlineSlack >= deadline;
}

// One more than the longest frame needs: the accumulator may carry part of a step into it.
int Time::stepsFor(float fixedStep) {
    return static_cast<int>(std::ceil(kMaxFrameTime / fixedStep)) + 1;
}

void Time::setFixedDeltaTime(float s) {
    fixedDeltaTime_ = s >= kMinFixedStep ? s : kMinFixedStep;
    maxFixedSteps_ = stepsFor(fixedDeltaTime_);
}

void Time::setTimeScale(float scale) {
    timeScale_ = scale > 0 ? scale : 0;
    if (trace_) trace_->event("time_scale").num("value", timeScale_);
}

void Time::beginFrame(float unscaledDt) {
    unscaledDt = unscaledDt > 0 ? std::min(unscaledDt, kMaxFrameTime) : 0;
    ++frameCount_;
    fixedStepsThisFrame_ = 0;
    unscaledDeltaTime_ = unscaledDt;
    deltaTime_ = unscaledDt * timeScale_;
    frameDelta_ = deltaTime_;
    unscaledTime_ += unscaledDt;
    time_ += deltaTime_;
    fixedAccumulator_ += deltaTime_;
}

bool Time::nextFixedStep() {
    // A small tolerance keeps 50 Hz steps exact on 1/60 frames despite float sums.
    if (fixedAccumulator_ + 1e-7 < fixedDeltaTime_) {
        endFixedSteps();
        return false;
    }
    if (fixedStepsThisFrame_ == maxFixedSteps_) {
        fixedAccumulator_ = 0;
        endFixedSteps();
        return false;
    }
    ++fixedStepsThisFrame_;
    fixedAccumulator_ -= fixedDeltaTime_;
    inFixedStep_ = true;
    deltaTime_ = fixedDeltaTime_;
    return true;
}

void Time::endFixedSteps() {
    inFixedStep_ = false;
    deltaTime_ = frameDelta_;
}

}  // namespace qb
