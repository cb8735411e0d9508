/*
 * Translates between names and codes for keys and pad buttons by scanning two constant tables, one
 * for keys and one for the pad. Lookups by name ignore case and give -1 when nothing matches;
 * lookups by code give the table's own spelling, or an empty string. A name in any case therefore
 * normalises through its code: "space" gives 44, and 44 gives "Space". Nothing here changes at run
 * time, so calls may come in any order.
 */
#include "app/window/portable/KeyTable.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace qb {

namespace {

// One row of either table. Codes are unique only within a table: 4 is "A" among the keys but
// "back" on the pad, so a code must go back to the table it came from.
struct Named {
    int code;
    const char* name;
};

// clang-format off
constexpr Named kKeys[] = {
    {4, "A"}, {5, "B"}, {6, "C"}, {7, "D"}, {8, "E"}, {9, "F"}, {10, "G"}, {11, "H"}, {12, "I"}, {13, "J"},
    {14, "K"}, {15, "L"}, {16, "M"}, {17, "N"}, {18, "O"}, {19, "P"}, {20, "Q"}, {21, "R"}, {22, "S"},
    {23, "T"}, {24, "U"}, {25, "V"}, {26, "W"}, {27, "X"}, {28, "Y"}, {29, "Z"}, {30, "1"}, {31, "2"},
    {32, "3"}, {33, "4"}, {34, "5"}, {35, "6"}, {36, "7"}, {37, "8"}, {38, "9"}, {39, "0"}, {40, "Return"},
    {41, "Escape"}, {42, "Backspace"}, {43, "Tab"}, {44, "Space"}, {45, "-"}, {46, "="}, {47, "["}, {48, "]"},
    {49, "\\"}, {50, "#"}, {51, ";"}, {52, "'"}, {53, "`"}, {54, ","}, {55, "."}, {56, "/"}, {57, "CapsLock"},
    {58, "F1"}, {59, "F2"}, {60, "F3"}, {61, "F4"}, {62, "F5"}, {63, "F6"}, {64, "F7"}, {65, "F8"}, {66, "F9"},
    {67, "F10"}, {68, "F11"}, {69, "F12"}, {70, "PrintScreen"}, {71, "ScrollLock"}, {72, "Pause"},
    {73, "Insert"}, {74, "Home"}, {75, "PageUp"}, {76, "Delete"}, {77, "End"}, {78, "PageDown"}, {79, "Right"},
    {80, "Left"}, {81, "Down"}, {82, "Up"}, {83, "Numlock"}, {84, "Keypad /"}, {85, "Keypad *"},
    {86, "Keypad -"}, {87, "Keypad +"}, {88, "Keypad Enter"}, {89, "Keypad 1"}, {90, "Keypad 2"},
    {91, "Keypad 3"}, {92, "Keypad 4"}, {93, "Keypad 5"}, {94, "Keypad 6"}, {95, "Keypad 7"}, {96, "Keypad 8"},
    {97, "Keypad 9"}, {98, "Keypad 0"}, {99, "Keypad ."}, {224, "Left Ctrl"}, {225, "Left Shift"},
    {226, "Left Alt"}, {227, "Left GUI"}, {228, "Right Ctrl"}, {229, "Right Shift"}, {230, "Right Alt"},
    {231, "Right GUI"},
};

// The triggers sit at kTriggerCodes plus their axis, 100 + 4 and 100 + 5. The codes between 20 and
// 104 have no row, so the table must be searched by code, not indexed.
constexpr Named kPads[] = {
    {0, "a"}, {1, "b"}, {2, "x"}, {3, "y"}, {4, "back"}, {5, "guide"},
    {6, "start"}, {7, "leftstick"}, {8, "rightstick"}, {9, "leftshoulder"}, {10, "rightshoulder"}, {11, "dpup"},
    {12, "dpdown"}, {13, "dpleft"}, {14, "dpright"}, {15, "misc1"}, {16, "paddle1"}, {17, "paddle2"},
    {18, "paddle3"}, {19, "paddle4"}, {20, "touchpad"}, {104, "lefttrigger"}, {105, "righttrigger"},
};
// clang-format on

bool sameName(std::string_view a, std::string_view b) {
    // Passing both ends makes names of different length unequal, so "F1" does not match "F12". The
    // characters go in as unsigned char because tolower is undefined for negative values other
    // than EOF.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

int codeOf(const Named* begin, const Named* end, std::string_view name) {
    // The first match wins, so two rows whose names differ only in case would hide the later one.
    const Named* n = std::find_if(begin, end, [&](const Named& k) { return sameName(k.name, name); });
    return n == end ? -1 : n->code;
}

std::string nameOf(const Named* begin, const Named* end, int code) {
    const Named* n = std::find_if(begin, end, [&](const Named& k) { return k.code == code; });
    return n == end ? std::string() : n->name;
}

}  // namespace

int KeyTable::keyCode(std::string_view name) const {
    return codeOf(std::begin(kKeys), std::end(kKeys), name);
}

std::string KeyTable::keyName(int code) const {
    return nameOf(std::begin(kKeys), std::end(kKeys), code);
}

int KeyTable::padCode(std::string_view name) const {
    return codeOf(std::begin(kPads), std::end(kPads), name);
}

std::string KeyTable::padName(int code) const {
    return nameOf(std::begin(kPads), std::end(kPads), code);
}

std::string KeyTable::padNames() {
    std::string out;
    // The separator goes before every name but the first, giving "a, b, x" with no trailing comma.
    for (const Named& p : kPads) out += (out.empty() ? "" : ", ") + std::string(p.name);
    return out;
}

}  // namespace qb
