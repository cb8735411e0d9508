#pragma once
// The player's settings panel: buttons step each setting up or down, each setting's value shows in
// the text named after it ("masterVolumeValue"), and one row rebinds the front's controls one at a
// time. Every change is in effect and stored at once (PlayerSettings). Its read-only fields show
// probes what is in effect: the mixer's gains as it applies them, the window's manners as the front
// applies them (WindowPolicy) and the aim's factors as the aim reads them.
#include <array>
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/PlayerSettings.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class Text;

class SettingsPanel : public Component {
public:
    static void describe(TypeInfo<SettingsPanel>& t);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // One step of the setting of that name (as PlayerSettings names it).
    void raise(std::string name);
    void lower(std::string name);
    // The control the rebinding row shows.
    void nextControl();
    void previousControl();
    // The next key or pad button the player presses becomes the shown control's.
    void captureKey();
    void capturePad();
    void unbindKey();
    void unbindPad();

    // The rebinding row's texts: the control's name, its key and its pad button.
    Text* controlText = nullptr;
    Text* keyText = nullptr;
    Text* padText = nullptr;
    int control = 0;

    // What is in effect, for the read-only fields.
    float masterGain() const;
    float musicGain() const;
    float effectsGain() const;
    bool fullscreen() const;
    int swapInterval() const;
    float frameTime() const;  // unscaled seconds
    bool pausesOnFocusLoss() const;
    bool mutesOnFocusLoss() const;
    bool focused() const;
    float aimX() const;
    float aimY() const;

private:
    void stepNamed(const std::string& name, int direction);
    void unbind(PlayerSettings::Device device);
    void show();
    PlayerSettings& settings() const;

    std::array<Text*, PlayerSettings::kCount> values_{};
    uint64_t shown_ = 0;
};

}  // namespace qb
