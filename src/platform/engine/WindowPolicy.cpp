/*
 * Reads the player's settings anew at each query and keeps only the focus flag itself.
 */
#include "platform/engine/WindowPolicy.h"

#include "platform/engine/PlayerSettings.h"

namespace qb {

using Id = PlayerSettings::Id;

bool WindowPolicy::fullscreen() const {
    return settings_.on(Id::Fullscreen);
}

int WindowPolicy::swapInterval() const {
    return settings_.on(Id::Vsync) ? 1 : 0;
}

double WindowPolicy::frameTime() const {
    const int cap = settings_.value(Id::FrameCap);
    // A cap of 50 gives 0.02 s; zero or a negative cap gives 0 and never reaches the division.
    return cap > 0 ? 1.0 / cap : 0.0;
}

bool WindowPolicy::pausesOnFocusLoss() const {
    return settings_.on(Id::PauseOnFocusLoss);
}

bool WindowPolicy::mutesOnFocusLoss() const {
    return settings_.on(Id::MuteOnFocusLoss);
}

bool WindowPolicy::setFocused(bool has) {
    focused_ = has;
    // Regaining the focus passes false whatever the setting says now.
    settings_.setFocusMuted(!has && mutesOnFocusLoss());
    return !has && pausesOnFocusLoss();
}

}  // namespace qb
