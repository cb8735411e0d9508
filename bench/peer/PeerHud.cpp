/*
 * Writes three read-outs: the clock text is refreshed each frame from a count that a sequence
 * raises once a second, the others when another component calls in. A missing text skips the
 * display, but trigger counts still rise.
 */
#include "peer/PeerHud.h"

#include <cstdio>
#include <string_view>

#include "platform/engine/ui/Text.h"

namespace qb {

void PeerHud::describe(TypeInfo<PeerHud>& t) {
    t.field("clockText", &PeerHud::clockText);
    t.field("triggerText", &PeerHud::triggerText);
    t.field("infoText", &PeerHud::infoText);
}

void PeerHud::Start() {
    startSequence("Clock", clock());
}

Sequence PeerHud::clock() {
    for (;;) {
        co_await seconds(1);
        ++clockSeconds_;
    }
}

void PeerHud::Update() {
    if (!clockText) return;
    // Every frame, so by hand into a fixed buffer: no formatting machinery, no string made.
    int m = clockSeconds_ / 60 % 100, s = clockSeconds_ % 60;
    // There is no terminator, so the view carries the length. 75 seconds gives 01:15; minutes wrap
    // at 100 to stay two digits.
    char mmss[5] = {static_cast<char>('0' + m / 10), static_cast<char>('0' + m % 10), ':',
                    static_cast<char>('0' + s / 10), static_cast<char>('0' + s % 10)};
    clockText->setText(std::string_view(mmss, sizeof mmss));
}

void PeerHud::triggerEntered(int index) {
    ++entries_;
    if (!triggerText) return;
    char line[48];
    // Two ints of up to 11 characters make 41 at most, so the line is not cut and n is its true
    // length.
    int n = std::snprintf(line, sizeof line, "trigger %d entered (%d)", index, entries_);
    triggerText->setText(std::string_view(line, static_cast<size_t>(n)));
}

void PeerHud::triggerExited(int) {
    ++exits_;
}

void PeerHud::showSize(int buildings, int drones) {
    if (!infoText) return;
    char line[48];
    int n = std::snprintf(line, sizeof line, "buildings %d  drones %d", buildings, drones);
    infoText->setText(std::string_view(line, static_cast<size_t>(n)));
}

}  // namespace qb
