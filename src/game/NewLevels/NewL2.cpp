/*
 * Runs the rocket level as three rhythms that share the rocket body and one counter, _barHealth.
 * Slow ticks count it down and let rocketRule choose between waiting, diving and bringing the
 * rocket back; drive ticks compare the same counter with the crush on the rocket to decide an
 * explosion; frames lay smoke while the counter is low enough for a dive. An explosion throws the
 * debris, moves the rocket ahead and sets the counter back to ARMED, which starts the cycle again.
 * Debris waves come from createObjekts, and without debris the explosion test does not run.
 */
#include "NewLevels/NewL2.h"

#include <algorithm>
#include <cmath>

#include "effects/Blast.h"
#include "platform/app/Random.h"
#include "platform/sound/Sound.h"
#include "platform/tween/Tween.h"

using pf::phys::Body;
using pf::phys::BodyType;
using pf::phys::Material;
using pf::phys::Shape;

namespace {

const EndlessParams PARAMS{
    .recordSlot = 2,
    .moneyCoef = 0.2,
    .backdrop = "NewL2__Background0",
    .strip1 = "NewL2__Background1",
    .strip2 = "NewL2__Background2",
    .stripY = 240,
    .groundPicture = "NewL2__Land",
    .barrierH = 1350,
    .barrierY = -900,
    .car = [] {
        CarRigParams car = ENDLESS_CAR;
        car.damage->driverCrush = 260000;
        return car;
    }(),
};

constexpr double ROCKET_W = 120, ROCKET_H = 30;
constexpr double ROCKET_START_X = 2000, ROCKET_START_Y = -500;
constexpr double DEBRIS = 6;                    // side of a debris box
constexpr double DEBRIS_KNOCK = 2000, DEBRIS_STRIKE = 8000;

// A debris piece is a holder whose one picture is swapped when the piece is struck.
std::shared_ptr<pf::Sprite> debrisPicture(const char* name, double w, double h) {
    auto holder = std::make_shared<pf::Sprite>();
    auto img = holder->addChild(std::make_shared<pf::Bitmap>(name));
    img->setWidth(w);
    img->setHeight(h);
    return holder;
}

}  // namespace

NewL2::NewL2(int carNumber) : EndlessTemplate(carNumber, PARAMS) { build(); }

// The lead depends on the height, so early in the drive the rocket is re-armed high and near,
// later low and far. A carcase at 10000 gives y = -700 and x = 12300; from 28000 on, y stays at
// 200 and the lead at 3200.
NewL2::Arming NewL2::rearm(double carcaseX) {
    const double y = std::min(-1200 + carcaseX / 20, 200.0);
    return {carcaseX + 3000 + y, y};
}

// Y grows downward, so vy < 0 means rising. The counter doubles as the crush limit: at -1 even a
// crush of 0 exceeds it, which is how a rocket that touches nothing still goes off.
bool NewL2::explodes(double crush, int counter, double vx, double vy, double x, double carcaseX) {
    return crush > counter || vy < 0 || vx > 0 || x < carcaseX;
}

void NewL2::resetAttempt() {
    _conter = 0;
    _boxCount = 0;
    _iSmoke = 0;
    _barHealth = ARMED;
    _explosions = 0;
}

void NewL2::createRoadPieces() {
    _tramp = worldAdd(std::make_shared<NapeTramplins>(space(), 2));
    _tramp->setTrampX(1200);
}

// Chest and rocket are made only when absent, so repeated calls are harmless to them, while each
// call adds one more debris wave until BOX_COUNT is reached.
void NewL2::createObjekts() {
    const double cx = carX();
    if (!_chests) makeChest(cx + 2600, 300);
    if (!_bar) {
        _bar = Body::create(BodyType::Dynamic, ROCKET_START_X, ROCKET_START_Y);
        _bar->addShape(Shape::box(ROCKET_W, ROCKET_H, Material::steel()));
        _bar->setGravMass(2);
        _bar->setMass(2);
        space()->add(_bar);
        _barImage = worldPicture("RocketImg");
        _barImage->setWidth(ROCKET_W);
        _barImage->setHeight(ROCKET_H);
        CarRig::placeOn(*_barImage, *_bar);
        pf::tween::tint(_barImage, 1, 0x220400, 0.4);
        _massSmoke.clear();
        for (int i = 0; i < SMOKE_PUFFS; ++i) {
            auto puff = worldPicture("SmokeImg");
            puff->setX(-100);
            puff->setScale(0.2);
            puff->setAlpha(0.6);
            _massSmoke.push_back(puff);
        }
    }
    if (_boxCount < BOX_COUNT) {
        ++_boxCount;
        // Wave n has n pieces, 90 apart and starting 800 behind the car, so the four waves bring 1
        // + 2 + 3 + 4 = 10 pieces.
        for (int i = 0; i < _boxCount; ++i) {
            auto piece = Body::create(BodyType::Dynamic, cx - 800 - 90 * i, 200);
            piece->addShape(Shape::box(DEBRIS, DEBRIS, Material::wood()));
            piece->setGravMass(1);
            piece->setMass(1);
            addLoose(piece, debrisPicture("KorobkaImg", DEBRIS, DEBRIS));
        }
    }
}

void NewL2::refreshOwnImg() {
    if (_bar && _barImage) CarRig::placeOn(*_barImage, *_bar);
}

// ---- drive tick: debris and the explosion test, once per physics step ----

void NewL2::obstacleTests() {
    // No debris means no explosion either, so the rocket cannot go off before the first wave
    // exists.
    if (massBody().empty()) return;
    debrisHook();
    explosionTest();
}

void NewL2::debrisHook() {
    const auto& carcase = car()->carcase();
    for (std::size_t i = 0; i < massBody().size() && i < massImg().size(); ++i) {
        const auto& piece = massBody()[i];
        auto* holder = massImg()[i]->asSprite();
        // Read once, before the shapes may be replaced. A crush of 9000 passes both limits and the
        // piece is broken and then moved; 3000 only moves it.
        const double c = piece->crush();
        if (c >= DEBRIS_STRIKE) {
            // Only the holder's child is swapped; the holder keeps its slot in massImg(), so index
            // i still pairs picture and body.
            holder->removeChildren();
            auto img = holder->addChild(std::make_shared<pf::Bitmap>("BoxDesImg2"));
            img->setWidth(8);
            img->setHeight(6);
            piece->setMass(2);
            piece->setGravMass(1);
            piece->clearShapes();
            piece->addShape(Shape::box(8, 6, Material::wood()));
            pf::sound::play("SoundBoxDes");
            piece->setVelocity(piece->velocity().x / 2, piece->velocity().y / 2);
        }
        if (c >= DEBRIS_KNOCK) {
            // The burst takes its place from the holder before the body is sent back behind the
            // car.
            auto b = burst("StoneDes2Img", holder->x(), holder->y(), holder->rotation());
            b->setWidth(holder->width());
            b->setHeight(holder->width());
            pf::sound::play("SoundStuk");
            piece->setPosition(carcase->x() - 1400, 150);
        }
    }
}

void NewL2::explosionTest() {
    if (!_bar) return;
    const auto v = _bar->velocity();
    if (explodes(_bar->crush(), _barHealth, v.x, v.y, _bar->x(), car()->carcase()->x())) explode();
}

// The order matters: blast and debris take the rocket's old place, so both must be done before it
// is moved to its new arming point.
void NewL2::explode() {
    ++_explosions;
    pf::sound::play("SoundDamage5");
    auto blast = worldPicture("ExplosionImg1");
    blast->setPosition(_barImage->x(), _barImage->y());
    blast->setRotation(_barImage->rotation());
    blast->setScale(0.8);
    startBlast(blast, 0.5);

    for (const auto& piece : massBody()) {
        piece->setPosition(_bar->x(), _bar->y());
        const double vx = -1500 + 3000 * pf::random();
        const double vy = -1500 + 3000 * pf::random();
        piece->setVelocity(vx, vy);
    }

    const Arming at = rearm(car()->carcase()->x());
    _bar->setPosition(at.x, at.y);
    _bar->setVelocity(0, 0);
    _barImage->setRotation(0);
    // Growth stops at the first mass not below the cap: from 2 it takes twelve explosions and ends
    // near 6.28. A heavier rocket also dives harder, since rocketRule multiplies its pull by the
    // mass.
    if (_bar->mass() < MASS_CAP) {
        const double m = grownMass(_bar->mass());
        _bar->setMass(m);
        _bar->setGravMass(m);
    }
    _bar->setRotation(0);
    _barHealth = ARMED;
}

// ---- slow tick ----

void NewL2::slowBeforeRecycle() {
    // From ARMED the count falls below DIVES_BELOW after 14 slow ticks and reaches -1 after 21. It
    // rests there, as -1 is already enough for explodes().
    if (_barHealth > -1) --_barHealth;
}

void NewL2::recycle() {
    const double cx = carX();
    if (_tramp && _tramp->getTrampX() + 3000 < cx) _tramp->setTrampX(static_cast<int>(cx + 4000));
}

void NewL2::slowAfterWave() {
    ++_conter;
    rocketRule();
}

void NewL2::rocketRule() {
    if (!_bar) return;
    const auto& carcase = car()->carcase();
    const double cx = carcase->x(), cy = carcase->y();
    // A rocket left more than 2100 behind returns the same distance ahead without exploding, and
    // its shorter count makes it dive after 6 slow ticks instead of 14.
    if (_bar->x() + 2100 < cx) {
        _bar->setPosition(cx + 2100, ROCKET_START_Y);
        _bar->setVelocity(0, 0);
        _bar->setRotation(0);
        _barHealth = BROUGHT_BACK;
    } else if (_barHealth < DIVES_BELOW) {
        const double m = _bar->mass();
        // The offset from the car times the mass is added to the speed. With mass 2, at rest, 1500
        // ahead and 700 above, the result is vx = -3000 and vy = 1400.
        double vx = _bar->velocity().x - (_bar->x() - cx) * m;
        double vy = _bar->velocity().y - (_bar->y() - cy) * m;
        const double speed = std::hypot(vx, vy);
        if (speed > MAX_DIVE_SPEED) {
            // Both parts shrink by the same factor, which keeps the direction of the dive.
            vx *= MAX_DIVE_SPEED / speed;
            vy *= MAX_DIVE_SPEED / speed;
        }
        _bar->setVelocity(vx, vy);
        _bar->setAngularVelocity(-1);
    } else {
        // While waiting, the speed is cleared on each slow tick, so gravity cannot build up a fall
        // over several ticks.
        _bar->setVelocity(0, 0);
        _bar->setAngularVelocity(0);
        _bar->setRotation(0);
    }
}

// ---- frame: the smoke trail ----

void NewL2::frameAfter() {
    // One puff is placed per frame. After the sixth, the next frame takes the else branch and only
    // rewinds the index, as does any frame without a dive.
    if (car() && _bar && _barHealth < DIVES_BELOW && _iSmoke < static_cast<int>(_massSmoke.size())) {
        const auto& puff = _massSmoke[static_cast<std::size_t>(_iSmoke)];
        puff->setPosition(_bar->x() + 50, _bar->y());
        puff->setFilters({pf::BlurFilter{0, 0}});
        // A weak pointer keeps the callback from owning the puff, and it does nothing once the
        // puff is gone.
        std::weak_ptr<pf::Bitmap> weak = puff;
        pf::tween::custom(puff, 3, "blur", pf::tween::Ease::Linear, [weak](double k) {
            if (auto p = weak.lock()) p->setFilters({pf::BlurFilter{24 * k, 24 * k}});
        });
        ++_iSmoke;
    } else {
        _iSmoke = 0;
    }
}

// Besides releasing the objects, the null pointers are what make createObjekts build a new rocket.
void NewL2::dropOwn() {
    _bar.reset();
    _barImage.reset();
    _massSmoke.clear();
    _tramp.reset();
}
