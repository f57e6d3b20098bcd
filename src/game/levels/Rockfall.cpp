/*
 * Keeps a fixed set of stones falling around the car. makeRockfall() creates them from random
 * draws, and runRockfall() then bursts each landed stone, lifts its body back into the air and
 * hands all stones to the box rule. Broken stones are no longer recycled.
 */
#include "levels/Rockfall.h"

#include <memory>
#include <vector>

#include "platform/app/Random.h"
#include "platform/display/Bitmap.h"
#include "platform/physics/Material.h"
#include "platform/sound/Sound.h"

using pf::phys::Body;
using pf::phys::BodyType;
using pf::phys::Material;
using pf::phys::Shape;

BoxRule rockfallBreak() {
    BoxRule r;
    r.knock = BoxRule::Knock{.above = 25000, .below = 30000, .sound = "SoundKamen"};
    r.breakAt = 30000;
    r.burst = {"StoneDes2Img", 50, 50};
    r.remains = {"Stone2Img", 14, 14};
    r.remainsW = 10;
    r.remainsH = 10;
    r.breakSound = "SoundKamDes";
    return r;
}

// Bigger stones start further right and higher. With the default values, i = 3 and r = 0.5 give
// side 30, x 860 and y -170.
StoneStart stoneStart(const RockfallValues& v, int i, double r, double r2) {
    StoneStart s;
    s.side = static_cast<int>(v.sideBase + v.sideSpan * r);
    s.x = v.startX + v.startStep * i + v.startXPerSide * s.side;
    s.y = v.startY + v.startYPerSide * s.side;
    s.rotation = v.turnedBySide ? s.side : 0;
    s.gravMass = v.gravBase + v.gravSpan * r2;
    return s;
}

pf::phys::Vec2 recyclePoint(const RockfallValues& v, double carcaseX, double ry, double rx) {
    return {carcaseX + v.recycleBehind + v.recycleXSpan * rx, v.recycleY + v.recycleYSpan * ry};
}

void makeRockfall(const RockfallValues& v,
                  const std::function<void(const pf::phys::BodyPtr&, const pf::DisplayObjectPtr&)>& addLoose) {
    for (int i = 0; i < v.count; ++i) {
        // Separate statements fix the order of the draws, which C++ leaves open for function
        // arguments.
        const double r = pf::random();
        const double r2 = pf::random();
        const StoneStart s = stoneStart(v, i, r, r2);
        auto body = Body::create(BodyType::Dynamic, s.x, s.y);
        body->addShape(Shape::box(s.side, s.side, Material::wood()));
        body->setRotation(s.rotation);
        body->setGravMass(s.gravMass);
        body->setMass(v.mass);
        auto img = std::make_shared<pf::Bitmap>(v.picture);
        img->setWidth(s.side);
        img->setHeight(s.side);
        addLoose(body, img);
    }
}

void runRockfall(const RockfallValues& v, BoxSlots slots, const BoxWorld& world,
                 const std::function<double(std::size_t)>& reading) {
    // Read every stone before any moves: knock and break use the same reading.
    const std::size_t n = std::min(slots.bodies.size(), slots.imgs.size());
    // Slots without a body keep 0 here, so indices still match the stones.
    std::vector<double> c(n, 0.0);
    for (std::size_t i = 0; i < n; ++i)
        if (slots.bodies[i]) c[i] = reading(i);

    for (std::size_t i = 0; i < n; ++i) {
        const auto& body = slots.bodies[i];
        const auto& img = slots.imgs[i];
        if (!body || !img || (i < slots.broken.size() && slots.broken[i])) continue;
        // Landing is judged by the picture's y, while recycling below moves only the body.
        if (!stoneLanded(v, img->y())) continue;
        const double w = box_parts::plainWidth(*img);
        box_parts::burstAt({w > 30 ? "StoneDesImg" : "StoneDes2Img", w, w}, img->x(), img->y(), img->rotation(), world);
        pf::sound::play("SoundKamen");
        const double ry = pf::random();
        const double rx = pf::random();
        body->setPosition(recyclePoint(v, world.carcaseX, ry, rx));
        if (!v.keepVelocity) {
            body->setVelocity(0, 0);
            body->setAngularVelocity(0);
        }
    }
    // A stone recycled this frame is still judged by the reading taken before it moved.
    runBoxRule(rockfallBreak(), slots, world, [&](std::size_t i) { return c[i]; });
}
