/*
 * Turns the crush readings of chest bodies into coins. A reading above a chest's trigger goes to
 * its Chests object, and the answer either pays one coin and frees the joint or pays the break
 * coins and swaps the chest for its remains. The body and chests pointers double as state: a chest
 * missing either is skipped, so a broken one cannot pay again.
 */
#include "levels/ChestSet.h"

#include <cmath>
#include <numbers>

#include "Units.h"
#include "platform/app/Random.h"
#include "platform/physics/Body.h"
#include "platform/physics/Shape.h"

using pf::phys::Body;
using pf::phys::BodyType;
using pf::phys::Material;
using pf::phys::Shape;

// The returned reference points into the vector, so a later add or clear can leave it dangling.
// Finish setting up one chest, such as its joint, before adding the next.
ChestSet::Chest& ChestSet::add(const ChestRule& rule, double x, double y) {
    Chest c;
    c.rule = rule;
    c.chests = std::make_shared<Chests>(rule.kind);
    c.img = c.chests->getChestImg();
    _worldAdd(c.img);
    c.body = Body::create(BodyType::Dynamic, x, y);
    c.body->addShape(Shape::box(c.chests->getChestWidth(), c.chests->getChestHeight(), Material::wood()));
    const double mass = rule.mass.value_or(c.chests->getChestGMass());
    c.body->setMass(mass);
    c.body->setGravMass(rule.gravMass.value_or(mass));
    _space->add(c.body);
    c.img->setPosition(x, y);
    _chests.push_back(std::move(c));
    return _chests.back();
}

void ChestSet::refreshImg() {
    for (auto& c : _chests) {
        if (!c.body) continue;
        c.img->setPosition(c.body->x(), c.body->y());
        c.img->setRotation(degreesOf(c.body->rotation()));
    }
}

void ChestSet::refresh(const pf::DisplayObjectPtr& carcaseImg) {
    for (auto& c : _chests) {
        if (c.chests && c.body) read(c, c.body->crush(), carcaseImg);
    }
}

void ChestSet::read(Chest& c, double crush, const pf::DisplayObjectPtr& carcaseImg) {
    // The negated comparison drops a NaN reading too. With a trigger of 100, a reading of exactly
    // 100 is ignored and 100.5 goes on.
    if (!c.chests || !c.body || !(crush > c.rule.trigger)) return;
    const int answer = c.chests->setChestMov(crush);
    if (answer == Chests::KNOCKED) {
        ++c.knocks;
        freeJoint(c);
        // With knockDx -20 and knockSpread 60, a draw of 0.5 puts the coin 10 to the right of the
        // picture's position.
        const double dx = c.rule.knockDx + c.rule.knockSpread * pf::random();
        coin(*c.chests, c.rule.knockCoin, c.img->x() + dx, c.img->y() + 10, carcaseImg);
    } else if (answer == Chests::BROKEN) {
        breakChest(c, carcaseImg);
    }
}

void ChestSet::stop() {
    // The bodies stay, so refreshImg keeps moving the pictures of stopped chests.
    for (auto& c : _chests) c.chests.reset();
}

void ChestSet::coin(Chests& chests, int kind, double x, double y, const pf::DisplayObjectPtr& carcaseImg) {
    auto coin = chests.getCoins(kind);
    coin->setPosition(x, y);
    _worldAdd(coin);
    Chests::startCoinFlight(coin, carcaseImg);
}

void ChestSet::freeJoint(Chest& c) {
    if (!c.joint) return;
    _space->remove(c.joint);
    c.joint.reset();
}

void ChestSet::breakChest(Chest& c, const pf::DisplayObjectPtr& carcaseImg) {
    // The coins come first because they are made by c.chests, which is dropped at the end. The
    // joint leaves the space before the body it holds.
    for (const auto& k : c.rule.breakCoins) coin(*c.chests, k.kind, c.img->x() + k.dx, c.img->y() + k.dy, carcaseImg);
    auto remains = std::make_shared<pf::Bitmap>(c.rule.brokenPicture);
    remains->setPosition(c.img->x(), c.img->y() + c.rule.brokenDy);
    remains->setRotation(c.img->rotation());
    remains->setAlpha(c.rule.brokenAlpha);
    _worldAdd(remains);
    c.img->setAlpha(0);
    freeJoint(c);
    _space->remove(c.body);
    c.body.reset();
    c.chests.reset();
    c.broken = true;
}
