#include "platform/engine/Time.h"

#include "platform/engine/Trace.h"

namespace qb {

namespace {
// Float frame times summed in double land a hair off exact deadlines.
constexpr double kDeadlineSlack = 1e-6;
constexpr float kMinFixedStep = 1e-4f;
}  // namespace

bool Time::reached(double deadline) const { return time_ + kDeadlineSlack >= deadline; }
bool Time::reachedUnscaled(double deadline) const { return unscaledTime_ + kDeadlineSlack >= deadline; }

void Time::setFixedDeltaTime(float s) { fixedDeltaTime_ = s < kMinFixedStep ? kMinFixedStep : s; }

void Time::setTimeScale(float scale) {
    timeScale_ = scale < 0 ? 0 : scale;
    if (trace_) trace_->event("time_scale").num("value", timeScale_);
}

void Time::beginFrame(float unscaledDt) {
    ++frameCount_;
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
