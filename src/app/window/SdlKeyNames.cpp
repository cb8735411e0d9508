/*
 * Turns SDL scancodes and pad controls into names and back, so that a binding can be kept as text
 * or as one int. Pad buttons keep SDL's own numbers, while the two triggers, which SDL treats as
 * axes, are numbered from kTriggerCodes up.
 */
#include "app/window/SdlKeyNames.h"

#include <SDL.h>

namespace qb {

int SdlKeyNames::keyCode(std::string_view name) const {
    const SDL_Scancode sc = SDL_GetScancodeFromName(std::string(name).c_str());
    return sc == SDL_SCANCODE_UNKNOWN ? -1 : static_cast<int>(sc);
}

// Zero and below is refused as well as codes past SDL's table, so the -1 that keyCode gives for an
// unknown name comes back as an empty string.
std::string SdlKeyNames::keyName(int code) const {
    if (code <= SDL_SCANCODE_UNKNOWN || code >= SDL_NUM_SCANCODES) return "";
    return SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
}

int SdlKeyNames::padCode(std::string_view name) const {
    const std::string n(name);
    if (const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(n.c_str());
        b != SDL_CONTROLLER_BUTTON_INVALID)
        return b;
    const SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(n.c_str());
    // Stick axes have names in SDL too, but fall through to -1.
    if (a == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        return kTriggerCodes + a;
    return -1;
}

std::string SdlKeyNames::padName(int code) const {
    const int axis = code - kTriggerCodes;
    const char* name = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT
                           ? SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(axis))
                       : code >= 0 && code < SDL_CONTROLLER_BUTTON_MAX
                           ? SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(code))
                           : nullptr;
    return name ? name : "";
}

}  // namespace qb
