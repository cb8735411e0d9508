/*
 * Start builds a fixed pool of enemy dots and one player dot, all hidden, and Update reuses them
 * without creating objects. Each frame it walks the live indicators, gives dots from the front of
 * the pool to the enemies it accepts, and hides the rest.
 */
#include "game/effects/Radar.h"

#include <algorithm>
#include <cmath>

#include "game/effects/IndicatorType.h"
#include "game/effects/OffScreenIndicatorManager.h"
#include "game/level/LevelManager.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderList.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Rect.h"

namespace qb {

void Radar::describe(TypeInfo<Radar>& t) {
    t.field("rotationSpeed", &Radar::rotationSpeed);
    t.field("dotArea", &Radar::dotArea).optional();
    t.field("range", &Radar::range);
    t.field("dotSize", &Radar::dotSize);
    t.field("maxDots", &Radar::maxDots);
    t.field("playerColor", &Radar::playerColor);
    t.field("enemyColor", &Radar::enemyColor);
}

void Radar::Start() {
    line = object().getComponent<Rect>();
    if (!dotArea) dotArea = object().parent();
    levelManager_ = scene().findObjectOfType<LevelManager>();
    if (!dotArea) return;
    // Half a dot is taken off so that a dot on the rim stays inside the area: 200 by 160 with dots
    // of 10 gives 80 - 5 = 75. Without a Rect the radius stays 0 and the dots gather at the
    // centre.
    if (const Rect* area = dotArea->getComponent<Rect>())
        radius_ = std::max(0.0f, std::min(area->size.x, area->size.y) * 0.5f - dotSize * 0.5f);
    enemies_.reserve(static_cast<size_t>(std::max(maxDots, 0)));
    for (int i = 0; i < maxDots; ++i) enemies_.push_back(makeDot("radarEnemyDot", enemyColor));
    player_ = makeDot("radarPlayerDot", playerColor);
}

Radar::Dot Radar::makeDot(const char* name, Color color) {
    SceneObject& o = scene().newObject(name, dotArea);
    o.setLayer(dotArea->layer());
    Rect& r = o.addComponent<Rect>();
    r.size = {dotSize, dotSize};
    Image& img = o.addComponent<Image>();
    img.color = color;
    img.raycastTarget = false;
    img.setEnabled(false);
    return {&o, &img};
}

void Radar::showDot(const Dot& dot, Vec2 at) {
    dot.obj->setLocalPosition({at.x, at.y, 0});
    dot.image->setEnabled(true);
}

void Radar::Update() {
    if (line) line->object().rotate({0, 0, -rotationSpeed});
    // Start made no dots because there was no area to put them on; the sweep line still turns.
    if (!player_.obj) return;

    const SceneObject* player = nullptr;
    if (levelManager_)
        player = levelManager_->currentPlayer ? levelManager_->currentPlayer : levelManager_->wolf;
    const Camera* camera = RenderList::activeCamera(scene());
    size_t used = 0;
    if (player && camera) {
        showDot(player_, {0, 0});
        Vec3 ahead = camera->object().forward();
        // Only the heading counts, so pitch is dropped. A camera looking straight up or down
        // leaves a zero vector, which cannot be normalized, and world forward stands in.
        ahead.y = 0;
        ahead = ahead.sqrLength() > 0 ? ahead.normalized() : Vec3::forward();
        const Vec3 right{ahead.z, 0, -ahead.x};
        const Vec3 centre = player->position();
        const float perUnit = range > 0 ? radius_ / range : 0;
        for (OffScreenIndicator* ind : OffScreenIndicator::live()) {
            // When the pool runs out, the order of live() decides who is shown, not the distance.
            if (used == enemies_.size()) break;
            // The live list is not limited to this scene, so indicators from others are filtered
            // out here.
            if (&ind->scene() != &scene() || ind->pointerStopped()) continue;
            const auto* marker = dynamic_cast<const OffScreenIndicatorManager*>(ind);
            if (!marker || marker->indicatorType == IndicatorType::SpwanPoint) continue;
            const Vec3 d = ind->object().position() - centre;
            // With radius 75 and range 80, an enemy 40 units ahead lands at (0, 37.5).
            Vec2 at{dot(d, right) * perUnit, dot(d, ahead) * perUnit};
            const float len = std::sqrt(at.x * at.x + at.y * at.y);
            // Shortens the offset but keeps its direction: 160 units ahead gives 150, pulled back
            // to 75.
            if (len > radius_) at = at * (radius_ / len);
            showDot(enemies_[used++], at);
        }
    } else {
        player_.image->setEnabled(false);
    }
    // Also clears last frame's dots when the player or camera is gone, since used is then 0.
    for (size_t i = used; i < enemies_.size(); ++i) enemies_[i].image->setEnabled(false);
}

}  // namespace qb
