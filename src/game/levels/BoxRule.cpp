/*
 * Applies one rule to a level's boxes in two stages. judgeBox turns a crush reading and the
 * positions into flags without touching anything, and runBoxRule then carries the flags out on
 * bodies, pictures and sounds. Slots are matched by index across the three vectors, and the broken
 * mark keeps a box from being handled again after its break.
 */
#include "levels/BoxRule.h"

#include <cmath>
#include <memory>

#include "other/Chests.h"
#include "platform/physics/Material.h"
#include "platform/sound/Sound.h"

using pf::phys::Body;
using pf::phys::Material;
using pf::phys::Shape;

BoxVerdict judgeBox(const BoxRule& rule, double crush, bool broken, double boxX, double carcaseX) {
    BoxVerdict v;
    if (broken) return v;
    // A NaN or infinite reading becomes 0, so it cannot set off a knock or a break by accident.
    const double c = std::isfinite(crush) ? crush : 0.0;
    // Both limits are strict. With the default values 25000 does nothing, 30000 knocks, and 40000
    // breaks without a knock.
    if (rule.knock && c > rule.knock->above && c < rule.knock->below) v.knock = true;
    if (c >= rule.breakAt) v.breaks = true;
    if (rule.throwOnHit && c >= rule.throwOnHit->at) v.throwOnHit = true;
    // Sent on after the break test: remains made this frame go along once.
    if (rule.whenBehind && carcaseX - boxX > rule.whenBehind->behind) v.sendAhead = true;
    return v;
}

namespace box_parts {

pf::BitmapPtr burstAt(const BoxLook& look, double x, double y, double rotation, const BoxWorld& world) {
    auto img = std::make_shared<pf::Bitmap>(look.picture);
    img->setWidth(look.w);
    img->setHeight(look.h);
    img->setPosition(x, y);
    img->setRotation(rotation);
    world.add(img);
    // The fade also takes the picture out of the world, so callers need not keep the returned
    // pointer.
    Chests::startBurstFade(img);
    return img;
}

pf::BitmapPtr burst(const BoxLook& look, const pf::DisplayObject& at, const BoxWorld& world) {
    return burstAt(look, at.x(), at.y(), at.rotation(), world);
}

// Computed from the unrotated content, so a tilted box does not count as larger. abs() covers
// mirrored pictures: content 50 wide at scale -0.5 gives 25.
double plainWidth(const pf::DisplayObject& img) { return img.contentBounds().w * std::abs(img.scaleX()); }
double plainHeight(const pf::DisplayObject& img) { return img.contentBounds().h * std::abs(img.scaleY()); }

void reshape(Body& body, double mass, double gravMass, double drop, const Shape& shape) {
    body.setMass(mass);
    body.setGravMass(gravMass);
    body.setPosition(body.x(), body.y() + drop);
    // The old shapes must go first, or the remains would still collide at the size of the whole
    // box.
    body.clearShapes();
    body.addShape(shape);
}

}  // namespace box_parts

void runBoxRule(const BoxRule& rule, BoxSlots slots, const BoxWorld& world,
                const std::function<double(std::size_t)>& reading) {
    // Only slots that have both a body and a picture entry are visited.
    const std::size_t n = std::min(slots.bodies.size(), slots.imgs.size());
    // Missing marks are filled with 0, so new boxes count as whole; existing marks are kept.
    if (slots.broken.size() < n) slots.broken.resize(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const auto& body = slots.bodies[i];
        // Skipping broken slots is what leaves remains where they lie in later runs.
        if (!body || slots.broken[i]) continue;
        const BoxVerdict v = judgeBox(rule, reading(i), false, body->x(), world.carcaseX);
        if (!v.knock && !v.breaks && !v.throwOnHit && !v.sendAhead) continue;
        if (v.knock) world.knock ? world.knock(rule.knock->sound) : (void)pf::sound::play(rule.knock->sound);

        // Where and how large the box was drawn this frame, before a break swaps its picture.
        const auto drawn = slots.imgs[i];
        // A slot without a picture falls back to the body's place, with no rotation and zero size.
        const double dx = drawn ? drawn->x() : body->x(), dy = drawn ? drawn->y() : body->y();
        const double dr = drawn ? drawn->rotation() : 0, dw = drawn ? box_parts::plainWidth(*drawn) : 0,
                     dh = drawn ? box_parts::plainHeight(*drawn) : 0;

        if (v.breaks) {
            box_parts::burstAt(rule.burst, dx, dy, dr, world);
            auto remains = std::make_shared<pf::Bitmap>(rule.remains.picture);
            remains->setWidth(rule.remains.w);
            remains->setHeight(rule.remains.h);
            remains->setPosition(dx, dy);
            remains->setRotation(dr);
            if (drawn) world.remove(drawn);
            world.add(remains);
            // The slot now holds the remains, while drawn still refers to the old picture for the
            // steps below.
            slots.imgs[i] = remains;
            box_parts::reshape(*body, rule.remainsMass, rule.remainsMass, rule.drop,
                               Shape::box(rule.remainsW, rule.remainsH, Material::wood()));
            slots.broken[i] = 1;
            pf::sound::play(rule.breakSound);
        }
        // The verdict was taken before the break, so a box broken in this run is still thrown, as
        // remains.
        if (v.throwOnHit) {
            const auto& t = *rule.throwOnHit;
            box_parts::burstAt({t.burst, dw, dh}, dx, dy, dr, world);
            pf::sound::play(t.sound);
            body->setPosition(world.carcaseX + t.dx, t.y);
        }
        // Runs after the throw, so its position wins when both flags are set. With the default
        // values and the carcase at 3000, a box at 2400 is 600 behind and goes to (4200, 200).
        if (v.sendAhead) {
            const auto& b = *rule.whenBehind;
            body->setPosition(world.carcaseX + b.dx, b.y);
            // Only the horizontal part is replaced; the vertical velocity carries on.
            if (b.vx) body->setVelocity(*b.vx, body->velocity().y);
            if (b.addSpin != 0) body->setAngularVelocity(body->angularVelocity() + b.addSpin);
        }
    }
}
