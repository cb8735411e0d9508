#pragma once
// Turns each step's touching pairs into begin/end (solid) and enter/exit (trigger) callbacks.
//
// The world reports every pair touching after a step; the tracker compares that set with the last
// step's and delivers the differences to both sides, exits first. A party that leaves the world is
// forgotten silently: its pairs end with no exit, so it can enter again when it comes back.
// Both pair sets are sorted vectors reused from step to step: no allocation once they have grown.
#include <cstdint>
#include <vector>

namespace qb {

class SceneObject;

// One collision object as the callbacks see it.
struct ContactParty {
    // 0 while out of the world; a fresh id each time it joins, so events for a past membership are
    // told apart from the current one.
    uint32_t id = 0;
    // Owns the collider: its live components hear the callbacks.
    SceneObject* object = nullptr;
    // Owns the Rigidbody the collider moves with, if any: it hears them too.
    SceneObject* bodyObject = nullptr;
    bool trigger = false;
};

class ContactTracker {
public:
    void beginStep() { current_.clear(); }
    // A pair touching at the end of this step; repeats are fine.
    void touch(ContactParty& a, ContactParty& b);
    // Compares with the last step and delivers the callbacks. A callback may deactivate or destroy
    // anything: events whose parties left the world meanwhile are skipped.
    void endStep();
    // Ends the party's pairs with no callback.
    void forget(const ContactParty& party);
    bool touching(const ContactParty& a, const ContactParty& b) const;

private:
    struct Pair {
        uint64_t key;  // lower id in the high half
        ContactParty* a;
        ContactParty* b;
        bool operator<(const Pair& o) const { return key < o.key; }
    };
    struct Event {
        ContactParty* a;
        ContactParty* b;
        uint32_t idA, idB;
        bool enter;
        bool trigger;
    };
    static uint64_t keyOf(uint32_t a, uint32_t b);
    void deliver();
    void tell(const Event& e, const ContactParty& self, uint32_t selfId, const ContactParty& other,
              uint32_t otherId) const;
    static void notify(SceneObject& receiver, SceneObject& other, const Event& e);

    std::vector<Pair> pairs_;    // touching after the last step, sorted by key
    std::vector<Pair> current_;  // being gathered for this step
    std::vector<Event> events_;
    std::vector<Event> enters_;
};

}  // namespace qb
