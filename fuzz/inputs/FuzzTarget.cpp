/*
 * Pairs each fuzzer's name with its function in a static table, so the span stays valid.
 */
#include "fuzz/inputs/FuzzTarget.h"

namespace qb::fuzz {

std::span<const FuzzTarget> fuzzTargets() {
    static constexpr FuzzTarget kTargets[] = {
        {"scene", loadSceneBundle},
        {"script", readScript},
        {"prefs", openSettingsFile},
        {"settings", readAssetsSettings},
    };
    return kTargets;
}

}  // namespace qb::fuzz
