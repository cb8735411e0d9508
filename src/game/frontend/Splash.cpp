/*
 * Collects consent and a waiting time, starts the advertising service and moves on by timer. Start
 * shows the default wait in the text field; the button press reads the field back, passes on the
 * consent, locks the controls and schedules LevelLoad. The service's own report merely sets
 * isInitialized, which the scene change does not consult. The subscription for that report lasts
 * while the component is enabled.
 */
#include "game/frontend/Splash.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/TextInput.h"
#include "platform/engine/ui/Toggle.h"

namespace qb {

namespace {

// A decimal number, spaces around it allowed; anything else (empty, "3s", "nan") is none.
bool parseSeconds(std::string_view text, float& out) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return false;
    // Cuts the outer blanks, as from_chars accepts no leading ones: " 2.5 " becomes "2.5".
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    float v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Parsing must use up the whole text, so "3s", which stops at the "s", is refused. from_chars
    // reads "inf" and "nan" without error, hence the finite check. On refusal out keeps its value.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

}  // namespace

void Splash::describe(TypeInfo<Splash>& t) {
    t.field("isInitialized", &Splash::isInitialized);
    t.field("UserConsentToggle", &Splash::UserConsentToggle);
    t.field("WAIT_TIME", &Splash::WAIT_TIME);
    t.field("initButton", &Splash::initButton);
    t.field("waitTimeField", &Splash::waitTimeField);
    t.op("InitializeButtonPressed", &Splash::InitializeButtonPressed);
    t.op("LevelLoad", &Splash::LevelLoad);
}

void Splash::OnEnable() {
    // A non-zero handle means already subscribed, so the callback is not added twice.
    if (initializedHandle_ == 0)
        initializedHandle_ = engine().ads().onInitialized.add([this] { isInitialized = true; });
}

void Splash::OnDisable() {
    unsubscribe();
}

void Splash::OnDestroy() {
    unsubscribe();
}

// Called on both disable and destroy; zeroing the handle makes the second call do nothing. The
// callback holds this, so it must be gone before the component is.
void Splash::unsubscribe() {
    if (initializedHandle_ == 0) return;
    engine().ads().onInitialized.remove(initializedHandle_);
    initializedHandle_ = 0;
}

void Splash::Start() {
    nextScene_ = engine().settings().text("afterSplashScene");
    std::ostringstream s;
    s << WAIT_TIME;
    waitTimeField->setText(s.str());
}

void Splash::InitializeButtonPressed() {
    // The result is ignored on purpose: unreadable text leaves WAIT_TIME at its previous value.
    parseSeconds(waitTimeField->text(), WAIT_TIME);
    const bool consent = UserConsentToggle->isOn;
    engine().ads().initialize(consent);
    // With both controls locked, a second press cannot schedule another load and the consent stays
    // as it was passed on.
    initButton->interactable = false;
    UserConsentToggle->interactable = false;
    // Whether or not the service reports success by then.
    invoke("LevelLoad", WAIT_TIME);
}

void Splash::LevelLoad() {
    engine().scenes().loadScene(nextScene_);
}

}  // namespace qb
