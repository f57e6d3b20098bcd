/*
 * Runs a cannon and a truck from one timer, while levelRules draws the truck and wears it down.
 * Each physics step passes the truck's crush to truckDamage, which lowers _truckFilter and pays
 * coins; truckWrecked() is read from that filter and ends both driving and wear. _zaradTimer is
 * shared: it counts the cannon's reload and also spaces the truck's sound, and either one restarts
 * it. Boxes follow the template's box rule with the values from boxRule().
 */
#include "levels/Level20.h"

#include <cmath>

#include "levels/CourseRow.h"
#include "platform/app/Random.h"
#include "platform/physics/Material.h"
#include "platform/sound/Sound.h"
#include "platform/tween/Tween.h"

using pf::phys::Body;
using pf::phys::BodyType;
using pf::phys::Material;
using pf::phys::PivotJoint;
using pf::phys::Shape;

LevelParams Level20::levelParams() {
    // The frame law's gas with the drive tick's brake.
    drive::DriveLawParams law = drive::FRAME_LAW;
    law.brakeLimit = drive::TIMER_LAW.brakeLimit;
    law.brakeLimitByRadius = true;
    law.brakeStep = drive::TIMER_LAW.brakeStep;
    law.averaging = drive::TIMER_LAW.averaging;
    law.reverseThreshold = drive::TIMER_LAW.reverseThreshold;
    law.reverseValue = drive::TIMER_LAW.reverseValue;
    law.brakeSound = true;
    return {.hudLevel = 20,
            .width = WIDTH,
            .finishOffset = 450,
            .car = {.driveLaw = law,
                    .damage = damage::DamageParams{.step = 0.1,
                                                   .driverCrush = 180000,
                                                   .fallLine = HEIGHT - 74,
                                                   .jointRelease = false}},
            .parallaxA = 420,
            .parallaxK = 0.95,
            .background = "Level20__Background1"};
}

// Starts from the default rule and changes only what differs here. The throw level of 25000 lies
// far under the break level of 90000, so a box can be thrown by a hit that does not break it.
BoxRule Level20::boxRule() {
    BoxRule r;
    r.knock.reset();
    r.breakAt = 90000;
    r.remains = {"BoxDesImg2", 14, 14};
    r.remainsW = 14;
    r.remainsH = 2;
    r.throwOnHit = BoxRule::ThrowOnHit{.at = 25000, .dx = 1400, .y = 150};
    return r;
}

Level20::Level20(int carNumber) : LevelTemplate(carNumber, levelParams()), _coins(std::make_shared<Chests>(1)) {
    _timer = &levelTimer(TICK_MS, [this] { timerHandler(); });
    build();
}

void Level20::createWalls() {
    groundBody();
    wallBody();
    wallPicture();
    _zaryajeno = true;
    _puskaImg = worldPicture("CanonImg");
    _puskaImg->setScale(0.7);
    _puskaImg->setPosition(CANNON_X, CANNON_Y);
    staticPlank(CANNON_X - 300, CANNON_Y + 40, 400, 0, 12, 10, "Dsk1Img");
    post(3750, 370, 16, 60);
    staticPlank(3200, 370, 550, -0.12, 12, 10, "Dsk1Img");
    staticPlank(3750, 360, 450, 0.1, 10, 8, "Dsk1Img");
    worldAdd(course_row::pictures("Level20__Land", LAND_COUNT, -200, 1600, 388));
    finishMarker();
}

void Level20::createObjekts() {
    _truckImg = worldPicture("MonsterImg");
    _truckWhl1Img = worldPicture("MonsterWhlImg");
    _truckWhl2Img = worldPicture("MonsterWhlImg");
    _truck = Body::create(BodyType::Dynamic, TRUCK_START_X, 200);
    _truck->addShape(Shape::box(_truckImg->width() - 10, _truckImg->height() / 1.5, Material::steel()));
    _truck->setMass(100);
    _truck->setGravMass(180);
    space()->add(_truck);
    auto wheel = [&](double dx, pf::phys::Vec2 anchor) {
        auto w = Body::create(BodyType::Dynamic, TRUCK_START_X + dx, HEIGHT / 1.4);
        w->addShape(Shape::circle(_truckWhl1Img->width() / 2 - 5, Material::rubber()));
        w->setMass(50);
        w->setGravMass(100);
        space()->add(w);
        auto j = PivotJoint::create(_truck, w, anchor, {0, 0});
        j->setIgnoreCollision(true);
        j->setSoft();
        space()->add(j);
        return w;
    };
    _truckWhl1 = wheel(100, {138, 68});
    _truckWhl2 = wheel(-100, {-145, 68});
    _truckDamage = 0;
    _truckFilter = 1;
    _truckSteps = 0;

    addChest(CHEST, CHEST_X, CHEST_Y);

    // The platform laid in createWalls, 40 px below the cannon, catches the ball and holds it
    // until it is fired.
    _snarad = Body::create(BodyType::Dynamic, CANNON_X + 10, CANNON_Y);
    _snarad->addShape(Shape::circle(15, Material::steel()));
    _snarad->setGravMass(28);
    _snarad->setMass(24);
    space()->add(_snarad);
    auto ballImg = worldPicture("YadroImg");
    ballImg->setWidth(30);
    ballImg->setHeight(30);
    follow(_snarad, ballImg);

    for (int i = 0; i < BOX_COUNT; ++i) {
        // Sides stay below 80 as long as pf::random() stays below 1, so boxes placed 90 px apart
        // start without touching.
        const int s = static_cast<int>(70 + pf::random() * 10);
        auto box = Body::create(BodyType::Dynamic, 16000 + 90 * i, 200);
        box->addShape(Shape::box(s, s, Material::wood()));
        box->setGravMass(8);
        box->setMass(6);
        auto img = std::make_shared<pf::Bitmap>("KorobkaImg");
        img->setWidth(s);
        img->setHeight(s);
        addLoose(box, img);
    }
    levelRules();
}

void Level20::levelRules() {
    if (!_truck) return;
    // After the wreck the bodies are moved away, so the pictures must stop following them.
    if (!truckWrecked()) {
        // The body's box sits low in the picture: the picture rides 14 px higher.
        _truckImg->setPosition(_truck->x(), _truck->y() - 14);
        // Bodies turn in radians, pictures in degrees.
        _truckImg->setRotation(degrees(_truck->rotation()));
        placeOn(*_truckWhl1Img, *_truckWhl1);
        placeOn(*_truckWhl2Img, *_truckWhl2);
    }
    // One wear rule per attempt, once per physics step, until the finish or the truck's wreck.
    if (massBody().empty() || truckWrecked()) return;
    const long long step = space()->stepCount();
    // levelRules can run again before physics has moved on; without this check the same crush
    // would be added twice.
    if (step == _truckStep) return;
    _truckStep = step;
    truckDamage(_truck->crush());
}

// Wear starts only when the sum passes 400000; from then on each counted hit takes 0.08 off the
// filter. With hits of 50000, eight reach 400000 without effect, the ninth gives 0.92, and the
// seventeenth gives 1 - 9 * 0.08 = 0.28, below the wreck line of 0.3. Readings at or below 12000,
// or not finite, are ignored.
void Level20::truckDamage(double c) {
    if (truckWrecked() || !std::isfinite(c) || !(c > TRUCK_HIT_ABOVE)) return;
    _truckDamage = damage::addClamped(_truckDamage, c);
    bandSound().play("SoundDamageGlass");
    if (_truckDamage <= TRUCK_STEP_ABOVE) return;
    _truckFilter -= TRUCK_STEP;
    ++_truckSteps;
    pf::tween::colorMatrix(_truckImg, 0.5, {.brightness = _truckFilter, .saturation = _truckFilter});
    pf::sound::play("SoundCrush2");
    truckCoin(2);
    // What follows runs once per truck, because the check at the top rejects every later reading.
    if (!truckWrecked()) return;
    pf::sound::play("SoundCrush4");
    pf::sound::play("SoundDamage5");
    pf::tween::colorMatrix(_truckImg, 2, {.threshold = 180.0});
    pf::tween::colorMatrix(_truckWhl1Img, 2, {.threshold = 120.0});
    pf::tween::colorMatrix(_truckWhl2Img, 2, {.threshold = 120.0});
    _truckImg->setAlpha(0.9);
    truckCoin(3);
    // The burnt-out truck stays in view; its bodies go past the finish line.
    _truck->setPosition(WIDTH, _truck->y());
    _truckWhl1->setPosition(WIDTH + 80, _truckWhl1->y());
    _truckWhl2->setPosition(WIDTH - 80, _truckWhl2->y());
}

// The coin appears at the truck's picture; without a car it is still added but does not fly.
void Level20::truckCoin(int kind) {
    auto coin = _coins->getCoins(kind);
    coin->setPosition(_truckImg->x(), _truckImg->y());
    worldAdd(coin);
    if (CarRig* rig = car()) Chests::startCoinFlight(coin, rig->carcaseImg());
}

void Level20::timerHandler() {
    CarRig* rig = car();
    // onReturn empties the bodies, so a late tick ends here.
    if (!rig || !_snarad || !_truck) return;
    const double cx = rig->carcase()->x();
    if (cx > CANNON_X - FIRE_WINDOW && cx < CANNON_X + FIRE_WINDOW && _zaryajeno) {
        // The weights are set again for each shot, because the truck rule below makes the ball
        // much heavier.
        _snarad->setGravMass(28);
        _snarad->setMass(24);
        _snarad->setPosition(CANNON_X + 16, CANNON_Y);
        _snarad->setVelocity(2100, -800);
        pf::sound::play("SoundCanon1");
        _zaryajeno = false;
        _zaradTimer = 0;
    }
    if (_zaradTimer < 1000000) ++_zaradTimer;
    // The shot's own tick already counts as 1, so the cannon is ready 35 ticks later, 7 s, unless
    // the truck's sound restarts the count in between.
    if (_zaradTimer > RELOAD_AFTER) _zaryajeno = true;
    // The test for equality makes this happen once per count. The speed is cleared first, or the
    // ball would fly on from the platform.
    if (_zaradTimer == BALL_BACK_AT) {
        _snarad->setVelocity(0, 0);
        _snarad->setAngularVelocity(0);
        _snarad->setPosition(CANNON_X + 16, CANNON_Y);
    }
    // levelParams() leaves wreckLine at its default, so a default DamageParams gives this level's
    // line; a value set there would have to be used here too. Once the car is wrecked, the ball
    // rule at the end is skipped as well.
    if (truckWrecked() || rig->damageState().carFilter < damage::DamageParams{}.wreckLine) return;

    const double x = _truck->x();
    auto drive = [&](double vx, double spin) {
        _truck->setVelocity(vx, _truck->velocity().y);
        _truckWhl1->setAngularVelocity(spin);
        _truckWhl2->setAngularVelocity(spin);
    };
    auto sound = [&] {
        // Restarting the shared count also puts off the reload and the ball's return.
        if (_zaradTimer > TRUCK_SOUND_AFTER) {
            pf::sound::play("SoundMonsCar");
            _zaradTimer = 0;
        }
    };
    // The truck comes on only while the car is to its left, within 900 px, and the stop line at
    // 4400 is not yet reached.
    if (cx < x && x < cx + TRUCK_SEES && x > TRUCK_STOP_X) {
        drive(-210, -25);
        sound();
    } else {
        if (x > cx + TRUCK_SEES || x <= TRUCK_STOP_X) drive(0, 0);
        if (x < cx) {
            const double vx = _truck->velocity().x;
            // Gains 180 and loses a fifth each tick: 0, 180, 324, 439, levelling off at 900 px/s.
            // At or left of the stop line the speed has just been zeroed, so the truck moves off
            // at 180 until it is past 4400.
            drive(vx + 180 - vx / 5, 30);
            sound();
        }
    }
    // A ball right of the truck is made heavy and sent down at 2000 px/s on each tick, keeping its
    // forward speed.
    if (_snarad->x() > _truck->x()) {
        _snarad->setGravMass(140);
        _snarad->setMass(100);
        _snarad->setVelocity(_snarad->velocity().x, 2000);
    }
}

void Level20::onReturn() {
    _timer = nullptr;  // it stops with the level
    _snarad.reset();
    _truck.reset();
    _truckWhl1.reset();
    _truckWhl2.reset();
}
