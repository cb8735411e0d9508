#include "platform/engine/animation/AnimationClip.h"

#include <algorithm>

#include "platform/engine/Math.h"

namespace qb {

void AnimationClip::Key::describe(TypeInfo<Key>& t) {
    t.field("t", &Key::t);
    t.field("value", &Key::value);
}

void AnimationClip::Track::describe(TypeInfo<Track>& t) {
    t.field("path", &Track::path);
    t.field("property", &Track::property);
    t.field("keys", &Track::keys);
}

void AnimationClip::describe(TypeInfo<AnimationClip>& t) {
    t.field("name", &AnimationClip::name);
    t.field("length", &AnimationClip::length);
    t.field("wrap", &AnimationClip::wrap);
    t.field("tracks", &AnimationClip::tracks);
}

size_t AnimationClip::Track::width(Property p) {
    switch (p) {
        case Property::Position:
        case Property::Rotation:
        case Property::Scale:
            return 3;
        case Property::Color:
            return 4;
        case Property::FillAmount:
        case Property::Active:
            return 1;
    }
    return 1;
}

std::string AnimationClip::Track::problem() const {
    if (keys.empty()) return "has no keys";
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].value.size() != width(property))
            return "key " + std::to_string(i) + " has " + std::to_string(keys[i].value.size()) + " values, " +
                   EnumNames<Property>::get()[size_t(property)] + " takes " + std::to_string(width(property));
        if (i > 0 && keys[i].t < keys[i - 1].t) return "key " + std::to_string(i) + " goes back in time";
    }
    return {};
}

void AnimationClip::Track::sample(float time, float* out) const {
    size_t n = width(property);
    auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float v, const Key& k) { return v < k.t; });
    if (next == keys.begin() || next == keys.end() || property == Property::Active) {
        const Key& k = next == keys.begin() ? keys.front() : *(next - 1);
        std::copy_n(k.value.begin(), n, out);
        return;
    }
    const Key& a = *(next - 1);
    const Key& b = *next;
    // b.t > time >= a.t, so the span is never empty.
    float u = (time - a.t) / (b.t - a.t);
    for (size_t i = 0; i < n; ++i) out[i] = lerp(a.value[i], b.value[i], u);
}

float AnimationClip::duration() const {
    if (length > 0) return length;
    float last = 0;
    for (const Track& tr : tracks)
        if (!tr.keys.empty()) last = std::max(last, tr.keys.back().t);
    return last;
}

}  // namespace qb
