#include "app/headless/ScriptPlayer.h"
#include "fuzz/inputs/FuzzTarget.h"

namespace qb::fuzz {

void readScript(std::string_view bytes) {
    try {
        ScriptPlayer::fromText(bytes, "fuzz.jsonl");
    } catch (const ScriptError&) {
        // A bad line is refused with its file and line: what a script's author sees.
    }
}

}  // namespace qb::fuzz
