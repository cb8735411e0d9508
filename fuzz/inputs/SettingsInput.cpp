#include "fuzz/inputs/FuzzTarget.h"
#include "platform/engine/Settings.h"

namespace qb::fuzz {

void readAssetsSettings(std::string_view bytes) {
    static constexpr const char* kEntries[] = {"storePage",        "developerPage", "privacyPolicy",
                                               "feedbackAddress",  "publisherName", "adsTestDevice",
                                               "afterSplashScene", "mainMenuScene"};
    try {
        const Settings settings("settings.json", bytes);
        for (const char* entry : kEntries) {
            try {
                if (settings.text(entry).empty()) throw std::logic_error(std::string("empty entry ") + entry);
            } catch (const SettingsError&) {
                // A missing entry, named with the file: what the player sees at start.
            }
        }
    } catch (const SettingsError&) {
        // Refused with the file and entry named.
    }
}

}  // namespace qb::fuzz
