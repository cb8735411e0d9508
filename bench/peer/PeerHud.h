#pragma once
// The benchmark level's read-outs: a clock ticking once a second, shown as "mm:ss" every frame, the
// last trigger entered, and the level's size. It also keeps the trigger counts.
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class Text;

class PeerHud : public Component {
public:
    static void describe(TypeInfo<PeerHud>& t);

    void Start() override;
    void Update() override;

    void triggerEntered(int index);
    void triggerExited(int index);
    void showSize(int buildings, int drones);

    int clockSeconds() const { return clockSeconds_; }
    int entries() const { return entries_; }
    int exits() const { return exits_; }

    Text* clockText = nullptr;
    Text* triggerText = nullptr;
    Text* infoText = nullptr;

private:
    Sequence clock();

    int clockSeconds_ = 0;
    int entries_ = 0;
    int exits_ = 0;
};

}  // namespace qb
