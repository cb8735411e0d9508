#pragma once
// What the window does by the player's settings: full screen, the swap interval, the least time a
// frame takes, and what losing the focus does. The window front applies it to SDL and its frame
// loop; the headless run's `focus` command goes through the same focus code; the settings panel
// shows it to probes. So a headless run checks the very values the window applies.
namespace qb {

class PlayerSettings;

class WindowPolicy {
public:
    explicit WindowPolicy(PlayerSettings& settings) : settings_(settings) {}

    bool fullscreen() const;
    // 1: each swap waits for the display; 0: it does not.
    int swapInterval() const;
    // Unscaled seconds a frame takes at least, by the frame cap; 0 leaves the rate to the swap.
    double frameTime() const;
    bool pausesOnFocusLoss() const;
    bool mutesOnFocusLoss() const;

    bool focused() const { return focused_; }
    // The window lost (false) or regained the focus: the sound mutes or comes back as the player
    // chose. True on a loss when the player chose a pause: the front presses the pause button as the
    // player would, where it answers (in play).
    bool setFocused(bool has);

private:
    PlayerSettings& settings_;
    bool focused_ = true;
};

}  // namespace qb
