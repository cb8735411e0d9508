/*
 * Prints what rays, character sweeps and overlap checks report for a CharacterCapsule standing
 * near a floor. It asserts nothing, so its output has to be read by eye. The standard and library
 * headers come before the macro so that it does not rewrite their access rules.
 */
#include <cstdio>
#include <sstream>
#include <any>
#include <map>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#define private public
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/CharacterCapsule.h"
#undef private
#include "PhysicsFixture.h"
namespace qb::test {
namespace {
using Scratch = PhysicsFixture;
TEST_F(Scratch, Fall) {
    floor();
    SceneObject& p = object("player"); p.setPosition({0, 1.08f, 0});
    auto& pc = p.addComponent<CharacterCapsule>();
    start();
    auto r = physics().raycast({0, 5, 0}, {0, -1, 0});
    printf("ray %d %s %.3f\n", (bool)r, r ? r->object->name().c_str() : "-", r ? r->distance : 0);
    steps(1);
    r = physics().raycast({3, 5, 0}, {0, -1, 0});
    printf("ray %d %s %.3f\n", (bool)r, r ? r->object->name().c_str() : "-", r ? r->distance : 0);
    // Sweeps one unit down from several heights, with the last argument off and on, then asks for
    // the overlap 0.1 lower. A printed distance of -1 means a miss.
    for (float y : {1.08f, 1.1f, 1.2f, 1.5f}) {
        auto h = physics().sweepCharacter(pc, {0, y, 0}, {0, -1, 0}, 1, false);
        auto h2 = physics().sweepCharacter(pc, {0, y, 0}, {0, -1, 0}, 1, true);
        printf("with bodies: %d\n", (bool)h2);
        printf("from %.3f: hit %d d %.4f n %.3f %.3f %.3f p %.3f\n", y, (bool)h, h ? h->distance : -1, h ? h->normal.x : 0, h ? h->normal.y : 0, h ? h->normal.z : 0, h ? h->point.y : 0);
        Vec3 o = physics().characterOverlap(pc, {0, y - 0.1f, 0});
        printf("  overlap at %.3f: %.4f %.4f %.4f\n", y - 0.1f, o.x, o.y, o.z);
    }
}
}
}
