/*
 * Fills in the hooks of an endless level whose planks, stones, mine and chest are reused as the
 * car drives on. createCourse lays the track and createObjekts makes the objects. After that,
 * recycle and slowAfterWave move them ahead of the car again. The counters _boxCount and _conter
 * restart with each attempt: the first feeds the chest's masses, the second opens the damage gate.
 */
#include "NewLevels/NewL7.h"

#include <algorithm>
#include <cmath>

#include "Units.h"
#include "platform/app/Random.h"

using pf::phys::Body;
using pf::phys::BodyType;
using pf::phys::Material;
using pf::phys::Shape;

EndlessParams NewL7::levelParams() {
    return {.recordSlot = 7,
            .moneyCoef = 0.6,
            .backdrop = "NewL7__Background0",
            .strip1 = "NewL7__Background1",
            .strip2 = "NewL7__Background1",
            .stripY = 0,
            .stripSpacing = 1998,
            .stripLeap = 3997,
            .groundPicture = "NewL7__Land",
            .groundMaterial = Material::steel(),
            .chest = {.threshold = 50, .behind = 5000, .lead = 1800, .y = 300}};
}

// build() runs in this body, after _dice and the other members exist, so hooks called from it
// reach this class's overrides.
NewL7::NewL7(int carNumber) : EndlessTemplate(carNumber, levelParams()) { build(); }

void NewL7::resetAttempt() {
    _boxCount = 0;
    _conter = 0;
}

void NewL7::createCourse() {
    // New hills at every attempt, from the level's own dice: a seed gives the same courses.
    _track = plank::lay(plank::rows::NEWL7, [this] { return _dice.next(); }, space());
    worldAdd(_track.layer);
}

void NewL7::createObjekts() {
    const double cx = car()->carcase()->x();
    if (!_mine1) _mine1 = worldAdd(std::make_shared<Mines>(space(), 1));
    if (!_chests) {
        // Each returned chest adds 3 to one mass and 4 to the other: after two returns they are 2
        // * gm + 6 and 4 * gm + 8.
        const double n = _boxCount;
        Chests kind(2);
        const auto img = kind.getChestImg();
        const double gm = kind.getChestGMass();
        makeChest(2, cx - 3000, 100, img->width() - 24, img->height() - 24, 2 * gm + 3 * n, 4 * gm + 4 * n);
    }
    stones();
}

void NewL7::stones() {
    const double cx = car()->carcase()->x();
    if (massBody().empty()) {
        for (int i = 0; i < BOX_COUNT; ++i) {
            // Later stones can be larger: stone 0 has side 8, stone 7 has side 15 when random()
            // gives 0.5.
            const int s = static_cast<int>(2 * i * pf::random() + 8);
            auto stone = Body::create(BodyType::Dynamic, 1000 + 400 * i + 300 * pf::random(), 350);
            stone->addShape(Shape::box(s, s, Material::steel()));
            stone->setGravMass(5);
            stone->setMass(2);
            auto img = std::make_shared<pf::Bitmap>("Kam2Img");
            img->setWidth(s + 2);
            img->setHeight(s + 2);
            if (i % 2 == 1) img->setScaleX(-img->scaleX());
            addLoose(stone, img);
        }
        return;
    }
    // A wave: stones left behind fall from the sky somewhere ahead.
    for (const auto& stone : massBody()) {
        if (stone->x() >= cx - 500) continue;
        // Cleared so that the stone falls from rest instead of keeping its old speed.
        stone->setVelocity(0, 0);
        stone->setPosition(cx + 400 + 2400 * pf::random(), -100 - 1600 * pf::random());
    }
}

void NewL7::recycle() {
    const double cx = car()->carcase()->x();
    // Needs the mine from createObjekts. A mine at 19000 with the car at 20000 moves to 38000.
    if (_mine1->getPositionx() + 800 < cx) _mine1->setPositionx(wholeUnits(cx + 18000));
}

void NewL7::slowAfterWave() {
    const auto& carcase = car()->carcase();
    // True on slow ticks 1, 16, 31 and so on.
    if (slowCount() % LIFT_EVERY == 1 && massBody().size() > 1) {
        // Rock lift: stones lying ahead on the road below the car fall again on their spot.
        for (const auto& stone : massBody()) {
            // y grows downwards, so a larger y means below the car.
            if (stone->y() > carcase->y() && stone->x() > carcase->x() + 600)
                stone->setPosition(stone->x(), -1600 + 900 * pf::random());
        }
        // The track comes back ahead of the car as a whole, its first plank 2103 ahead.
        if (_track.bodies.size() > 1 && _track.bodies.back()->x() < carcase->x() - 1600)
            _track.moveTo(carcase->x() + 2000 + plank::place(plank::rows::NEWL7, 0, 0).cx);
    }
    // The third call brings this to 3, which opens the damage gate.
    ++_conter;
}

// With _mine1 empty, the next createObjekts makes a new mine.
void NewL7::dropOwn() {
    _track = {};
    _mine1.reset();
}
