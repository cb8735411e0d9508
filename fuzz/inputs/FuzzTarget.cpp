/*
 * Lists the fuzz functions by name; the table is static, so the returned span stays valid.
 */
#include "fuzz/inputs/FuzzTarget.h"

namespace qb::fuzz {

std::span<const FuzzTarget> fuzzTargets() {
    static constexpr FuzzTarget kTargets[] = {
        {"scene", loadSceneBundle},
        {"script", readScript},
        {"prefs", openSettingsFile},
    };
    return kTargets;
}

}  // namespace qb::fuzz
