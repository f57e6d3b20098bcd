/*
 * Flies a plane over the runway and tracks the damage it takes. createObjekts joins the plane body
 * to two wheels, and levelRules keeps the flame picture beside it. The timer drives timerHandler,
 * which speeds the plane up, lightens it until it rises, brings it back over the start and levels
 * it. Damage takes another path: afterCarDamage passes the plane's crush to rPlaneDamage, and the
 * resulting _planeWrecked flag also closes damageGateOpen().
 */
#include "levels/Level19.h"

#include "levels/CourseRow.h"
#include "platform/physics/Material.h"
#include "platform/sound/Sound.h"
#include "platform/tween/Tween.h"

using pf::phys::Body;
using pf::phys::BodyType;
using pf::phys::Material;
using pf::phys::PivotJoint;
using pf::phys::Shape;

LevelParams Level19::levelParams() {
    return {.hudLevel = 19,
            .width = WIDTH,
            .finishOffset = 1450,
            .car = {.driveLaw = course_row::softBrakeLaw(-35),
                    .damage = damage::DamageParams{.hitBase = 400,
                                                   .hitMassFactor = 20000,
                                                   .limitBase = 40000,
                                                   .limitPerMass = 100,
                                                   .step = 0.2,
                                                   .driverCrush = 160000,
                                                   .fallLine = HEIGHT - 70,
                                                   .driverSum = damage::DriverSum{.floor = 110000, .limit = 400000},
                                                   .jointRelease = false}},
            .parallaxA = 200,
            .parallaxK = 0.99,
            .backgroundY = -40,
            .background = "Level19__Background1"};
}

Level19::Level19(int carNumber) : LevelTemplate(carNumber, levelParams()) {
    // The timer exists before the bodies do; timerHandler turns away any tick that finds no car or
    // plane.
    _timer = &levelTimer(PLANE_TICK_MS, [this] { timerHandler(); });
    build();
}

void Level19::createWalls() {
    groundBody();
    auto runway = worldAdd(course_row::pictures("AirPortImg", RUNWAY_COUNT, 0, 600, 344, 640, 94));
    parallax(runway, {.a = 250, .k = 0.5});
    wallBody();
    wallPicture();
    worldAdd(course_row::pictures("Level19__Land", LAND_COUNT, -200, 1600, 388));
    finishMarker();
}

void Level19::createObjekts() {
    auto scaled = [&](const char* name) {
        auto img = worldPicture(name);
        img->setScale(0.7);
        return img;
    };
    _planeWhl1Img = scaled("PlaneWhlImg");
    _planeWhl2Img = scaled("PlaneWhlImg");
    _planeImg = scaled("PlaneImg");
    _planeFlyImg = scaled("PlaneFlyImg");

    _plane = Body::create(BodyType::Dynamic, 1400, 250);
    // The body is sized from the picture, so the pictures have to be made first.
    _plane->addShape(Shape::box(_planeImg->width() - 90, _planeImg->height() / 2, Material::steel()));
    _plane->setMass(20);
    _plane->setGravMass(18);
    space()->add(_plane);
    // The anchor is in the plane's own coordinates and the wheel is held by its centre. The first
    // wheel starts at 1450, 250 while its anchor lies at 1597, 354, so the soft joint draws it
    // into place. Wheel and plane may overlap, hence no collisions between them.
    auto wheel = [&](double x, double gravMass, pf::phys::Vec2 anchor) {
        auto w = Body::create(BodyType::Dynamic, x, 250);
        w->addShape(Shape::circle(_planeWhl1Img->width() / 2, Material::rubber()));
        w->setGravMass(gravMass);
        space()->add(w);
        auto j = PivotJoint::create(_plane, w, anchor, {0, 0});
        j->setIgnoreCollision(true);
        j->setSoft();
        space()->add(j);
        return w;
    };
    _planeWhl1 = wheel(1450, 20, {197, 104});
    // A negative gravity mass pulls this wheel upwards until the lift sets it to 1.
    _planeWhl2 = wheel(1400, -5, {-1, 98});
    follow(_planeWhl1, _planeWhl1Img);
    follow(_planeWhl2, _planeWhl2Img);
    follow(_plane, _planeImg);
    _posadka = false;
    _planeDamage = 0;
    _planeWrecked = false;
    levelRules();
}

void Level19::levelRules() {
    // Nothing to place until createObjekts has made the pictures.
    if (!_planeFlyImg) return;
    // The flame stays behind and above the plane's centre, upright in the world.
    _planeFlyImg->setPosition(_planeImg->x() - 150, _planeImg->y() - 40);
    _planeFlyImg->setRotation(_planeImg->rotation());
}

void Level19::afterCarDamage(const damage::Outcome&) {
    if (_plane) rPlaneDamage(_plane->crush());
}

// Adds up crush readings above 2000 until the sum passes 300000. Both limits are strict: ten hits
// of 30000 reach 300000 and leave the plane whole, the eleventh wrecks it. After a wreck or the
// finish, readings are ignored.
void Level19::rPlaneDamage(double c) {
    if (_planeWrecked || finishedAttempt()) return;
    if (c > KNOCK_ABOVE) {
        _planeDamage = damage::addClamped(_planeDamage, c);
        bandSound().play("SoundStuk");
    }
    if (_planeDamage > WRECK_ABOVE) {
        pf::tween::colorMatrix(_planeImg, 2, {.threshold = 180.0});
        pf::sound::play("SoundCrush2");
        _planeWrecked = true;
    }
}

void Level19::timerHandler() {
    CarRig* rig = car();
    if (!rig || !_plane) return;
    const double cx = rig->carcase()->x();
    if (cx < START_X) return;
    auto addVx = [&](double dv) {
        const auto v = _plane->velocity();
        _plane->setVelocity(v.x + dv, v.y);
    };
    // Until the plane has come back, this push adds to the one below: 50 px/s per tick near the
    // car, 25 once it is 800 px ahead. Afterwards only this one remains, and it ends at x 77000.
    if (_plane->x() < WIDTH - 8000 && _plane->x() < cx + PUSH_AHEAD) addVx(PUSH);
    if (!_posadka) {
        addVx(PUSH);
        // Lift needs more than 130 * 14 = 1820 px/s. Each tick then takes 1 from the plane's
        // gravity mass, so 18 reaches -2 after 20 ticks, about 5 s at speed; by then the first
        // wheel is at -20 and the whole plane rises.
        if (_plane->velocity().x / 14 > LIFT_SPEED && _plane->gravMass() > LIFT_GRAV_LEFT) {
            _planeWhl2->setGravMass(1);
            _planeWhl1->setGravMass(_planeWhl1->gravMass() - 2);
            _plane->setGravMass(_plane->gravMass() - 1);
            addVx(14);
        }
    }
    // The plane is put at y -70, below the -100 line, so the next tick does not bring it back
    // again. It keeps its forward speed, and the positive gravity masses make it sink. The wheels
    // change only x; the joints pull them to the right height.
    if (_plane->y() < SKY) {
        _posadka = true;
        _plane->setPosition(600, -70);
        _plane->setVelocity(_plane->velocity().x, 0);
        _planeWhl1->setPosition(600, _planeWhl1->y());
        _planeWhl2->setPosition(600, _planeWhl2->y());
        _plane->setGravMass(14);
        _planeWhl1->setGravMass(16);
        _planeWhl2->setGravMass(16);
    }
    const double r = _plane->rotation();
    // Turns the plane towards level by 0.005 a tick, and by 0.05 more beyond 0.4: 0.5 becomes
    // 0.495, then 0.445.
    double nr = r > 0 ? r - 0.005 : r + 0.005;
    if (nr > 0.4) nr -= 0.05;
    if (nr < -0.4) nr += 0.05;
    _plane->setRotation(nr);
    const double px = _plane->x();
    if (px > cx - 1400 && px < cx + 1600 && _planeSoundTime > SOUND_EVERY && !_planeWrecked && !finishedAttempt()) {
        pf::sound::play("SoundPlaner");
        // The count below makes this 1 within the same tick, so the sound returns after 11 ticks,
        // 2.75 s.
        _planeSoundTime = 0;
    }
    // Capped so that the count cannot overflow while the plane is out of earshot.
    if (_planeSoundTime < 1000000) ++_planeSoundTime;
    _planeFlyImg->setAlpha(0.5);
    // The fade takes 0.2 s and ends before the next tick sets 0.5 again, which makes the flame
    // flicker.
    pf::tween::to(_planeFlyImg, 0.2, {.alpha = 0.2});
    // The tween's callbacks hold the picture weakly, so they do not keep it alive and do nothing
    // once it is gone.
    std::weak_ptr<pf::Bitmap> flame = _planeFlyImg;
    pf::tween::custom(
        _planeFlyImg, 0.5, "blur", pf::tween::Ease::Linear,
        [flame](double t) {
            if (auto img = flame.lock()) img->setFilters({pf::BlurFilter{.blurX = 30 * t, .blurY = 0}});
        },
        [flame] {
            if (auto img = flame.lock()) img->setFilters({});
        });
}

// With _plane empty, a late tick or damage call returns at its first check.
void Level19::onReturn() {
    _timer = nullptr;  // it stops with the level
    _plane.reset();
    _planeWhl1.reset();
    _planeWhl2.reset();
}
