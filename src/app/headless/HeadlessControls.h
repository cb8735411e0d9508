#pragma once
// The window's keyboard and pad bindings in a headless run: the script's "key" and "pad" commands go
// through them as the window's keys and buttons do, so the settings panel lists and rebinds the
// same controls, a key it captured acts as in the window, and the controls help reads alike.
#include "app/headless/ScriptPlayer.h"
#include "app/window/portable/BindingRouter.h"
#include "app/window/portable/KeyTable.h"

namespace qb {

class HeadlessControls {
public:
    explicit HeadlessControls(Engine& engine) : router_(engine, table_, nullptr) {}

    // At the start of each input step, before the script's commands.
    void update() { router_.update(); }
    // A key or pad command taken through the bindings; false for any other command, and for a key
    // the table cannot name, which the command holds by its name as given.
    bool take(const ScriptPlayer::Command& command);

private:
    KeyTable table_;
    BindingRouter router_;
};

}  // namespace qb
