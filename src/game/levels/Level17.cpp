/*
 * Runs a speed-limit level in which a parked police car starts a chase when the player is caught
 * speeding. createObjekts() builds the police car from a body, two jointed wheels and pictures
 * that follow them. timerHandler() checks the speed once per tick, sets _narushenie to open the
 * chase and then drives the police car by its distance from the player. Crush readings reach
 * rPoliceDamage() through afterCarDamage() and add up until the car is wrecked, which clears
 * _narushenie. The tuning zone works alongside this and can restart the level.
 */
#include "levels/Level17.h"

#include <algorithm>

#include "levels/CourseRow.h"
#include "platform/physics/Material.h"
#include "platform/sound/Sound.h"
#include "platform/tween/Tween.h"

using pf::phys::Body;
using pf::phys::BodyType;
using pf::phys::Material;
using pf::phys::PivotJoint;
using pf::phys::Shape;

LevelParams Level17::levelParams() {
    return {.hudLevel = 17,
            .width = WIDTH,
            .finishOffset = 1450,
            .car = {.driveLaw = course_row::softBrakeLaw(-23),
                    .damage = damage::DamageParams{.hitBase = 350,
                                                   .hitMassFactor = 50000,
                                                   .limitBase = 30000,
                                                   .limitPerMass = 200,
                                                   .step = 0.1,
                                                   .driverCrush = 160000,
                                                   .fallLine = HEIGHT - 70,
                                                   .driverSum = damage::DriverSum{.floor = 110000, .limit = 400000},
                                                   .jointRelease = false}},
            .parallaxA = 200,
            .parallaxK = 0.96,
            .background = "Level17__Background1"};
}

Level17::Level17(int carNumber) : LevelTemplate(carNumber, levelParams()) {
    _zone = std::make_unique<TuningZone>(ZONE, *this);
    _timer = &levelTimer(POLICE_TICK_MS, [this] { timerHandler(); });
    build();
}

void Level17::createWalls() {
    groundBody();
    auto garage = worldPicture("Tun3Img");
    garage->setPosition(1200, 238);
    parallax(garage, {.a = -4000, .k = 0.4});
    wallBody();
    wallPicture();
    worldAdd(course_row::pictures("Level17__Land", LAND_COUNT, -200, 1600, HEIGHT - 62));
    worldPicture("Level17__House")->setPosition(WIDTH - 1400, 8);
    finishMarker();
}

void Level17::createObjekts() {
    _policeImg = worldPicture("PoliceCarcase");
    _policeWhl1Img = worldPicture("wheel6_1");
    _policeWhl2Img = worldPicture("wheel6_1");
    _policeMig = worldPicture("PoliceMig");

    _police = Body::create(BodyType::Dynamic, WIDTH - 500, 200);
    // The body is sized from its picture, so the pictures have to be created first.
    _police->addShape(Shape::box(_policeImg->width() - 10, _policeImg->height(), Material::steel()));
    _police->setMass(25);
    _police->setGravMass(38);
    space()->add(_police);
    auto wheel = [&](double x, pf::phys::Vec2 anchor) {
        auto w = Body::create(BodyType::Dynamic, x, HEIGHT / 1.4);
        w->addShape(Shape::circle(_policeWhl1Img->width() / 2, Material::rubber()));
        // The wheels start on the wrong sides of each other: they pass through each other on
        // their way to their anchors instead of jamming and turning the car over.
        w->setCollisionGroup(reinterpret_cast<std::uintptr_t>(_police.get()));
        space()->add(w);
        auto j = PivotJoint::create(_police, w, anchor, {0, 0});
        j->setIgnoreCollision(true);
        j->setSoft();
        space()->add(j);
        return w;
    };
    // The anchors lie at x 28758 and 28615, but the wheels start at 28650 and 28700, so they cross
    // on the way.
    _policeWhl1 = wheel(WIDTH - 550, {58, 36});
    _policeWhl2 = wheel(WIDTH - 500, {-85, 32});
    follow(_police, _policeImg);
    follow(_policeWhl1, _policeWhl1Img);
    follow(_policeWhl2, _policeWhl2Img);
    // _policeTime is not reset here because timerHandler() zeroes it whenever a chase starts.
    _narushenie = false;
    _policeWrecked = false;
    _policeDamage = 0;

    for (int i = 0; i < CHEST_COUNT; ++i) addChest(CHEST, 2000 + 2900 * i, 160);
    worldPicture("Spd80Img")->setPosition(900, 260);
    // Puts the light in place at once, before the template's first call.
    levelRules();
}

void Level17::levelRules() {
    // The light rides 37 px above the car, upright in the world, turned with it.
    if (!_policeMig) return;
    _policeMig->setPosition(_policeImg->x(), _policeImg->y() - 37);
    _policeMig->setRotation(_policeImg->rotation());
}

void Level17::afterCarDamage(const damage::Outcome&) {
    if (_police) rPoliceDamage(_police->crush());
}

void Level17::rPoliceDamage(double c) {
    // Hits count only during a chase. Wrecking ends the chase, so this test also keeps the wreck
    // steps below from running twice.
    if (!_narushenie) return;
    if (c > KNOCK_ABOVE) {
        // Readings of 700 or less are ignored. With a sum of 149800, a reading of 900 gives 150700
        // and wrecks the car.
        _policeDamage = damage::addClamped(_policeDamage, c);
        bandSound().play("SoundStuk");
    }
    if (_policeDamage > WRECK_ABOVE) {
        pf::tween::colorMatrix(_policeImg, 2, {.threshold = 180.0});
        pf::sound::play("SoundCrush2");
        _narushenie = false;
        _policeWrecked = true;
        // The wreck stays in view where it came to rest, but its bodies leave the road (a car too
        // weak to push it aside would stand behind it for good), and it is drawn behind the car,
        // which passes it.
        for (const auto* b : {&_police, &_policeWhl1, &_policeWhl2}) space()->remove(*b);
        if (CarRig* rig = car()) {
            // Finds the lowest layer among the car's pictures. It starts at the child count, above
            // any real index, so that missing pictures do not lower it.
            int below = world()->numChildren();
            for (const auto* img : {rig->driverImg().get(), rig->carcaseImg().get(), rig->wheel1Img().get(),
                                    rig->wheel2Img().get()}) {
                const int i = img ? world()->getChildIndex(img) : -1;
                if (i >= 0) below = std::min(below, i);
            }
            // Each picture moved down pushes the car's pictures up by one, so below++ keeps the
            // next one under the car as well. With the car at 10 to 13 and the police at 20 to 23,
            // the police end at 10 to 13 and the car at 14 to 17. The list order leaves the light
            // on top of the wreck.
            for (auto* img : {_policeImg.get(), _policeWhl1Img.get(), _policeWhl2Img.get(), _policeMig.get()})
                if (world()->getChildIndex(img) > below) world()->setChildIndex(img, below++);
        }
    }
}

void Level17::timerHandler() {
    CarRig* rig = car();
    if (!_police) return;
    auto spin = [&](double w) {
        _policeWhl1->setAngularVelocity(w);
        _policeWhl2->setAngularVelocity(w);
    };
    // 1400 px/s gives exactly 100 and passes; 1414 gives 101 and starts the chase. Speeding
    // between two ticks goes unnoticed. The damage test stops a wrecked police car from starting
    // again.
    if (rig && !_narushenie && _policeDamage < CHASE_BELOW && rig->carcase()->velocity().x / 14 > SPEED_LIMIT) {
        _narushenie = true;
        _policeTime = 0;
        pf::sound::play("SoundPolice1");
    }
    if (!_narushenie || !rig) {
        spin(0);
        return;
    }
    const double cx = rig->carcaseImg()->x(), px = _policeImg->x();
    const auto v = _police->velocity();
    // Within 4000 px, or once the player has passed, the police car is driven in small steps. With
    // the player at 10000 and the police at 28700 the test fails, and the last branch hurls it
    // closer.
    if (cx + FAR > px) {
        if (cx > px) {
            spin(90);
            _police->setVelocity(v.x + 30, v.y);
        } else {
            spin(-100);
            double vx = v.x - 40;
            if (vx > 0) vx = -80;
            // Slows the car when it arrives from the far branch: -8000 - 40 is about -574 in HUD
            // units, below -90, so vx becomes -20. Later ticks then build speed up again by 40
            // each.
            if (vx / 14 < -90) vx = -20;
            _police->setVelocity(vx, v.y);
        }
        pf::tween::glow(_policeMig, 0.5,
                        {.color = 0xFF1E00, .alpha = 1, .blurX = 30, .blurY = 30, .strength = 8, .remove = true});
    } else {
        spin(-400);
        // Only x is replaced; keeping v.y leaves falling and bouncing to the physics.
        _police->setVelocity(FAR_SPEED, v.y);
    }
    // The tick that starts the chase is counted too, so the siren first repeats 7 ticks after the
    // opening sound and then every 8.
    if (++_policeTime >= SIREN_EVERY) {
        _policeTime = 0;
        pf::sound::play("SoundPolice1");
    }
}

void Level17::zoneTests() {
    CarRig* rig = car();
    if (!rig) return;
    // The restart is the last step, so nothing here uses the rig after it.
    if (_zone->test(*rig->avto(), rig->wheel1Img()->x(), rig->wheel2Img()->y()) == TuningZone::Outcome::Restart)
        restartLevel();
}

void Level17::onReturn() {
    _timer = nullptr;  // it stops with the level
    _zone->close();
    // Empties the pointer that afterCarDamage() and timerHandler() test, so late calls to them do
    // nothing.
    _police.reset();
    _policeWhl1.reset();
    _policeWhl2.reset();
}
