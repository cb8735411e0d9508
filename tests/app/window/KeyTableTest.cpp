// A headless run names and numbers keys and pad buttons as the window does, so a rebinding stores the
// same code and shows the same name in both.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "app/window/SdlKeyNames.h"
#include "app/window/portable/KeyTable.h"
#include "platform/engine/PlayerSettings.h"

namespace qb::test {
namespace {

std::string lowerCase(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

TEST(KeyTable, EveryKeyItNamesIsSdlsByNameAndCodeInEitherCase) {
    const KeyTable table;
    const SdlKeyNames sdl;
    int named = 0;
    for (int code = -1; code <= PlayerSettings::kMaxCode; ++code) {
        const std::string name = table.keyName(code);
        if (name.empty()) continue;
        ++named;
        SCOPED_TRACE(name);
        EXPECT_EQ(sdl.keyName(code), name);
        for (const std::string& asked : {name, lowerCase(name)}) {
            EXPECT_EQ(table.keyCode(asked), code);
            EXPECT_EQ(sdl.keyCode(asked), code);
        }
    }
    // Letters, digits, the function keys, arrows, the keypad and the modifiers.
    EXPECT_GT(named, 100);
    for (const char* unknown : {"", "Jump", "Mouse 0", "Spacebar"}) {
        EXPECT_EQ(table.keyCode(unknown), -1) << unknown;
        EXPECT_EQ(sdl.keyCode(unknown), -1) << unknown;
    }
}

TEST(KeyTable, ThePadsButtonsAndTriggersAreSdlsEveryOne) {
    const KeyTable table;
    const SdlKeyNames sdl;
    for (int code = -1; code <= PlayerSettings::kMaxCode; ++code) {
        SCOPED_TRACE(code);
        const std::string name = sdl.padName(code);
        EXPECT_EQ(table.padName(code), name);
        if (!name.empty()) {
            EXPECT_EQ(table.padCode(name), code);
            EXPECT_EQ(sdl.padCode(name), code);
        }
    }
    EXPECT_EQ(table.padCode("righttrigger"), KeyNames::kTriggerCodes + 5);
    // The sticks never bind.
    for (const char* stick : {"leftx", "lefty", "rightx", "righty"}) {
        EXPECT_EQ(table.padCode(stick), -1) << stick;
        EXPECT_EQ(sdl.padCode(stick), -1) << stick;
    }
}

}  // namespace
}  // namespace qb::test
