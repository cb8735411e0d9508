/*
 * Finds which pairs began or stopped touching since the last step and tells the components on both
 * sides. The pairs gathered by touch are sorted, stripped of repeats and walked against the
 * previous set, and all events are built before the first callback runs. Each event carries the
 * ids its parties had then, and delivery skips it once either id differs. Parties are held by
 * pointer, so they must outlive the delivery even if they leave the world during it.
 */
#include "platform/engine/physics/ContactTracker.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"

namespace qb {

// Either order of arguments gives one key: 7 and 3 make (3 << 32) | 7, just as 3 and 7 do.
uint64_t ContactTracker::keyOf(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
}

void ContactTracker::touch(ContactParty& a, ContactParty& b) {
    if (a.id == 0 || b.id == 0 || a.id == b.id) return;
    if (a.id < b.id)
        current_.push_back({keyOf(a.id, b.id), &a, &b});
    else
        current_.push_back({keyOf(a.id, b.id), &b, &a});
}

void ContactTracker::endStep() {
    std::sort(current_.begin(), current_.end());
    // unique only drops neighbours that are equal, so the sort has to come first.
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                   current_.end());
    // Merge walk over two sorted sets: what only the old one has ended, what only the new one has began.
    events_.clear();
    enters_.clear();
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < current_.size()) {
        if (j == current_.size() || (i < pairs_.size() && pairs_[i].key < current_[j].key)) {
            // The ids are read through the stored pointers, so a party that left must have been
            // forgotten before this walk.
            const Pair& p = pairs_[i++];
            events_.push_back({p.a, p.b, p.a->id, p.b->id, false, p.a->trigger || p.b->trigger});
        } else if (i == pairs_.size() || current_[j].key < pairs_[i].key) {
            const Pair& p = current_[j++];
            enters_.push_back({p.a, p.b, p.a->id, p.b->id, true, p.a->trigger || p.b->trigger});
        } else {
            // In both sets: still touching, so nothing is told.
            ++i;
            ++j;
        }
    }
    events_.insert(events_.end(), enters_.begin(), enters_.end());
    // Swapped before delivery, so touching() and forget() called from a callback work on this
    // step's pairs.
    pairs_.swap(current_);
    deliver();
}

void ContactTracker::forget(const ContactParty& party) {
    // Events already built are left alone; the id check in tell() stops those of a party that has
    // left.
    std::erase_if(pairs_, [&](const Pair& p) { return p.a == &party || p.b == &party; });
}

bool ContactTracker::touching(const ContactParty& a, const ContactParty& b) const {
    Pair probe{keyOf(a.id, b.id), nullptr, nullptr};
    return a.id && b.id && std::binary_search(pairs_.begin(), pairs_.end(), probe);
}

void ContactTracker::deliver() {
    // Indexed: nothing a callback does adds events, but forget() may run inside one.
    for (size_t i = 0; i < events_.size(); ++i) {
        const Event e = events_[i];
        tell(e, *e.a, e.idA, *e.b, e.idB);
        tell(e, *e.b, e.idB, *e.a, e.idA);
    }
    events_.clear();
}

void ContactTracker::tell(const Event& e, const ContactParty& self, uint32_t selfId,
                          const ContactParty& other, uint32_t otherId) const {
    auto alive = [&] { return self.id == selfId && other.id == otherId; };
    if (!alive()) return;
    // Like the engines our game code was written against: a trigger names the other collider's object,
    // a collision the object of the other's Rigidbody.
    SceneObject& otherObject = e.trigger || !other.bodyObject ? *other.object : *other.bodyObject;
    notify(*self.object, otherObject, e);
    // Asked again because the first round of callbacks may have taken either party out. A body on
    // the collider's own object has already been told.
    if (self.bodyObject && self.bodyObject != self.object && alive())
        notify(*self.bodyObject, otherObject, e);
}

void ContactTracker::notify(SceneObject& receiver, SceneObject& other, const Event& e) {
    const auto& components = receiver.components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        // Asked just before each call, so a component disabled by an earlier callback is passed
        // over.
        if (!c->isActiveAndEnabled()) continue;
        if (e.trigger) {
            if (e.enter)
                c->OnTriggerEnter(other);
            else
                c->OnTriggerExit(other);
        } else {
            if (e.enter)
                c->OnCollisionEnter(other);
            else
                c->OnCollisionExit(other);
        }
    }
}

}  // namespace qb
