#pragma once
// The window's keyboard and pad bindings in a headless run: the script's "key" and "pad" commands go
// through them as the window's keys and buttons do, so the settings panel lists and rebinds the
// same controls, a key it captured acts as in the window, and the controls help reads alike.
//
// An "axis" command on an axis the keys drive too is one more reading of it, as a held on-screen
// stick is in the window: a recorded session's axis lines (what the window's keys, pad and sticks
// made of it together) and its keys then combine here as they did there.
#include <vector>

#include "app/headless/ScriptPlayer.h"
#include "app/window/portable/BindingRouter.h"
#include "app/window/portable/KeyTable.h"

namespace qb {

class HeadlessControls {
public:
    explicit HeadlessControls(Engine& engine) : engine_(engine), router_(engine, table_, nullptr) {}

    // At the start of each input step, before the script's commands.
    void update() { router_.update(); }
    // A key, pad or axis command taken through the bindings; false for any other command, for a key
    // the table cannot name, which the command holds by its name as given, and for an axis the
    // bindings do not drive.
    bool take(const ScriptPlayer::Command& command);

private:
    bool axis(const nlohmann::json& body);

    Engine& engine_;
    std::vector<InputBindings::Reading> readings_;  // the scripted axes' values, one per axis
    KeyTable table_;
    BindingRouter router_;
};

}  // namespace qb
