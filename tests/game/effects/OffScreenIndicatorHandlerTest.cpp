// The marker catalogue's lookup, the images it spawns and their names, a marker's wait for its
// handler, and the pointer switched off for good at an enemy's death.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../../platform/engine/EngineFixture.h"
#include "app/AllTypes.h"
#include "game/effects/OffScreenIndicatorHandler.h"
#include "game/effects/OffScreenIndicatorManager.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/kits/enemy/LocationDamage.h"

namespace qb {
namespace {

// Tests how markers get their on-screen images from a shared handler. The fixture builds a canvas
// holding a parent for the images and the handler; a test fills the handler's catalogue and
// creates markers, then start() and a frame let each marker look up its kind and have its images
// spawned under that parent. Markers reach the handler through a static instance, so one that
// finds none has to wait and retry. The templates made here use their own name as sprite, which
// lets a test tell which one an image was copied from.
SceneTemplate widget(const char* name) {
    return {name, std::string(name) + ".json",
            nlohmann::json::parse(R"({"name": ")" + std::string(name) + R"(",
        "components": [{"type": "Rect", "size": [30, 30]}, {"type": "Image", "sprite": ")" +
                                  name + R"("}]})")};
}

class OffScreenIndicatorHandlerTest : public test::EngineFixture {
protected:
    // The images' parent and the handler are siblings under the canvas, so a test can deactivate
    // the handler's object without hiding the images.
    OffScreenIndicatorHandlerTest() {
        registerAllTypes();
        SceneObject& canvas = object("canvas");
        canvas.addComponent<Canvas>();
        images = &object("images", &canvas);
        handlerObject = &object("handler", &canvas);
        handler = &handlerObject->addComponent<OffScreenIndicatorHandler>();
        handler->indicatorParentObject = images;
    }
    // The instance is static and outlives the fixture. Without this reset the next test could
    // begin with a pointer to a handler that is gone, and the test that waits for a handler needs
    // it null at first.
    ~OffScreenIndicatorHandlerTest() override { OffScreenIndicatorHandler::instance = nullptr; }

    // Call order is catalogue order, which matters because the first match wins. A null target
    // suits a kind that has just a pointer.
    void entry(const char* name, const SceneTemplate* pointer, const SceneTemplate* target) {
        handler->offScreenIndicatorTypeList.push_back({name, pointer, target});
    }
    OffScreenIndicatorManager& marked(const char* name, IndicatorType type, bool showOnScreen) {
        auto& m = object(name).addComponent<OffScreenIndicatorManager>();
        m.indicatorType = type;
        m.showOnScreen = showOnScreen;
        return m;
    }
    // Follows child order and keeps duplicates, so comparisons also check the order in which the
    // images were spawned.
    std::vector<std::string> imageNames() const {
        std::vector<std::string> out;
        for (const SceneObject* c : images->children()) out.push_back(c->name());
        return out;
    }
    // Which template each image was copied from.
    std::vector<std::string> imageTemplates() const {
        // Spawned images are renamed after their marker, so the object's name no longer tells the
        // source; the sprite still holds the template's name.
        std::vector<std::string> out;
        for (const SceneObject* c : images->children()) out.push_back(c->getComponent<Image>()->sprite);
        return out;
    }

    const SceneTemplate dronePointer = widget("DronePointer"), droneTarget = widget("DroneTarget"),
                        otherPointer = widget("OtherPointer"), spawnPointer = widget("SpawnPointer");
    SceneObject* images = nullptr;
    SceneObject* handlerObject = nullptr;
    OffScreenIndicatorHandler* handler = nullptr;
};

TEST_F(OffScreenIndicatorHandlerTest, TheFirstEntryOfTheExactMemberNameServes) {
    // The decoys before and after the right entry use another template, so a lookup that ignored
    // case or took the last match would show up as OtherPointer among the sprites.
    entry("enemyBumbleBee", &otherPointer, &otherPointer);  // case differs
    entry("EnemyBumbleBee", &dronePointer, &droneTarget);
    entry("EnemyBumbleBee", &otherPointer, &otherPointer);
    entry("SpawnPoint", &otherPointer, nullptr);  // the member is spelt SpwanPoint
    entry("SpwanPoint", &spawnPointer, nullptr);
    auto& drone = marked("drone", IndicatorType::EnemyBumbleBee, true);
    auto& spawn = marked("spwanPoint1", IndicatorType::SpwanPoint, false);
    // Created last on purpose: lookups run in creation order, and the check that the handler's
    // last result is null depends on this failed one coming after the two that succeed.
    auto& mech = marked("mech", IndicatorType::EnemyAssualtMech, true);
    start();
    run(1);

    ASSERT_NE(drone.pointerImage(), nullptr);
    ASSERT_NE(drone.targetImage(), nullptr);
    EXPECT_EQ(drone.pointerImage()->object().parent(), images);
    EXPECT_EQ(imageNames(),
              (std::vector<std::string>{"drone_Pointer", "drone_Target", "spwanPoint1_Pointer"}));
    EXPECT_EQ(imageTemplates(), (std::vector<std::string>{"DronePointer", "DroneTarget", "SpawnPointer"}));
    EXPECT_EQ(spawn.targetImage(), nullptr) << "showOnScreen false: no target";
    EXPECT_EQ(mech.pointerImage(), nullptr);
    EXPECT_EQ(mech.targetImage(), nullptr);
    EXPECT_EQ(handler->offScreenIndicatorType, nullptr) << "the mech's lookup, last, found nothing";

    // A kind without an entry does not ask again.
    EXPECT_FALSE(mech.isInvoking("SetObjectIndicators"));
    // 150 frames are 2.5 seconds, long enough for a one-second retry to have fired twice had one
    // been pending.
    run(150);
    EXPECT_EQ(images->children().size(), 3u);
}

TEST_F(OffScreenIndicatorHandlerTest, AnEmptyCatalogueGivesNothingAndRecordsNoLookup) {
    // The handler is active here, so it is the empty list, not a missing handler, that leaves both
    // images null.
    auto& drone = marked("drone", IndicatorType::EnemyBumbleBee, true);
    start();
    run(1);
    EXPECT_EQ(drone.pointerImage(), nullptr);
    EXPECT_EQ(drone.targetImage(), nullptr);
    EXPECT_TRUE(images->children().empty());
}

TEST_F(OffScreenIndicatorHandlerTest, TwoMarkersOfOneNameGetImagesOfOneName) {
    entry("EnemyBumbleBee", &dronePointer, &droneTarget);
    marked("BumbleBee", IndicatorType::EnemyBumbleBee, true);
    // An image's name is the marker's name plus a suffix, with nothing added to make it unique.
    // This marker has showOnScreen false and adds just a pointer, hence three images and not four.
    marked("BumbleBee", IndicatorType::EnemyBumbleBee, false);
    start();
    run(1);
    EXPECT_EQ(imageNames(),
              (std::vector<std::string>{"BumbleBee_Pointer", "BumbleBee_Target", "BumbleBee_Pointer"}));
}

TEST_F(OffScreenIndicatorHandlerTest, AMarkerWaitingForAHandlerAsksAgainEverySecond) {
    entry("EnemyBumbleBee", &dronePointer, &droneTarget);
    // An inactive handler does not set the static instance, so the marker's first request finds
    // nothing and schedules a retry.
    handlerObject->setAuthoredActive(false);
    auto& drone = marked("drone", IndicatorType::EnemyBumbleBee, true);
    start();
    run(1);
    ASSERT_EQ(OffScreenIndicatorHandler::instance, nullptr);
    EXPECT_TRUE(drone.isInvoking("SetObjectIndicators"));
    // The handler starts 1.5 s in: the retry a second after the one at 1 s finds it.
    run(89);
    // By now 90 frames, or 1.5 seconds, have run, and the retry at about 1 second has already
    // failed. Activating the handler does not wake the marker: after 1 + 29 more frames, at 2
    // seconds, it still has no image, and the next two frames bring the second retry.
    handlerObject->setActive(true);
    run(1);
    ASSERT_EQ(OffScreenIndicatorHandler::instance, handler);
    EXPECT_EQ(drone.pointerImage(), nullptr);
    run(29);
    EXPECT_EQ(drone.pointerImage(), nullptr);
    run(2);
    ASSERT_NE(drone.pointerImage(), nullptr);
    EXPECT_NE(drone.targetImage(), nullptr);
    EXPECT_EQ(images->children().size(), 2u);
    // Success ends the retries; a repeat left running would ask for images again.
    EXPECT_FALSE(drone.isInvoking("SetObjectIndicators"));
}

TEST_F(OffScreenIndicatorHandlerTest, ADestroyedHandlerCountsAsNone) {
    entry("EnemyBumbleBee", &dronePointer, &droneTarget);
    start();
    run(1);
    ASSERT_EQ(OffScreenIndicatorHandler::instance, handler);
    scene().destroy(*handlerObject);
    run(1);
    // The instance goes back to null rather than dangling, so a marker asking now would find the
    // same state as before any handler had started.
    EXPECT_EQ(OffScreenIndicatorHandler::instance, nullptr);
}

TEST_F(OffScreenIndicatorHandlerTest, DestroyPointerSwitchesThePointerWidgetOffForGood) {
    entry("EnemyBumbleBee", &dronePointer, &droneTarget);
    auto& drone = marked("drone", IndicatorType::EnemyBumbleBee, true);
    // This kind has no catalogue entry, so the marker never gets a pointer image and covers the
    // null case below.
    auto& bare = marked("bare", IndicatorType::EnemyAssualtMech, false);
    start();
    run(1);
    drone.DestroyPointer();
    EXPECT_TRUE(drone.pointerStopped());
    // It is the image component that is disabled; its object survives, so the marker's pointer to
    // it stays valid and the target image is left alone.
    EXPECT_FALSE(drone.pointerImage()->enabled());
    EXPECT_FALSE(drone.pointerImage()->object().destroyed()) << "the pointer's object stays";
    EXPECT_TRUE(drone.targetImage()->enabled());
    bare.DestroyPointer();  // no pointer: the flag alone
    EXPECT_TRUE(bare.pointerStopped());
}

TEST_F(OffScreenIndicatorHandlerTest, AnEnemysDeathStopsItsOwnPointerOnly) {
    entry("EnemyBumbleBee", &dronePointer, &droneTarget);
    auto& doomed = marked("doomed", IndicatorType::EnemyBumbleBee, false);
    auto& other = marked("other", IndicatorType::EnemyBumbleBee, false);
    // The damage component sits on the marker's own object, which ties this death to this marker.
    auto& damage = doomed.object().addComponent<LocationDamage>();
    damage.hitPoints = 10;
    start();
    run(1);
    // 50 points against 10 kill at once. No frame runs before the checks, so the pointer must be
    // stopped within this call. The other marker shares the kind and the catalogue entry but has
    // its own image and flag, and stays as it was.
    damage.ApplyDamage(50, Vec3(), Vec3(), nullptr, true, false);
    EXPECT_TRUE(doomed.pointerStopped());
    EXPECT_FALSE(doomed.pointerImage()->enabled());
    EXPECT_FALSE(other.pointerStopped());
}

}  // namespace
}  // namespace qb
