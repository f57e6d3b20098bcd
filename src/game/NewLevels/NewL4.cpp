/*
 * Steers a rival car by its distance to the bump and the chest, both of which are placed relative
 * to the player's car. The recycle step moves the bump first and then picks the rival's speed from
 * its new place. Returned chests are counted in _boxCount, which sizes the next chest built.
 */
#include "NewLevels/NewL4.h"

#include <algorithm>

namespace {

const EndlessParams PARAMS{
    .recordSlot = 4,
    .moneyCoef = 0.2,
    .backdrop = "NewL4__Background0",
    .strip1 = "NewL4__Background1",
    .strip2 = "NewL4__Background1",
    .stripY = 85,
    .stripSpacing = 1601,
    .stripLeap = 3202,
    .stripTrigger = 2000,
    .parallaxFactor = 0.9,
    .groundPicture = "NewL4__Land",
    .groundBrightness = 0.6,
    .chest = {.threshold = 50, .behind = 25000, .lead = 1800, .y = 300, .breakCoin = 3},
};

constexpr double SMALL_Y = 196, SMALL_ANCHOR = 140, SMALL_FACTOR = 0.94;
constexpr double SMALL_TRIGGER = 1400, SMALL_LEAP = 2100;

}  // namespace

NewL4::NewL4(int carNumber) : EndlessTemplate(carNumber, PARAMS) { build(); }

// The chest overrides the bump. With the bump at 5000 the rival crawls between 3400 and 5000; a
// chest at 4500 stops it between 3000 and 4500.
int NewL4::steer(double r, double b, const double* chestX) {
    int spd = (b - 1600 < r && r < b) ? CRAWL : DRIVE;
    if (chestX && *chestX - 1500 < r && r < *chestX) spd = STOP;
    return spd;
}

void NewL4::resetAttempt() {
    _boxCount = 0;
    _conter = 0;
    _b3X = 0;
}

void NewL4::createBehindStrips() {
    // dropOwn leaves this picture alone, so a later call adds the same one again.
    if (!_backSmall) {
        _backSmall = std::make_shared<pf::Bitmap>("NewL4__BackgroundSmall");
        _backSmall->setY(SMALL_Y);
    }
    worldAdd(_backSmall);
}

void NewL4::afterCreateAuto() {
    _tramp = worldAdd(std::make_shared<NapeTramplins>(space(), 4));
    _tramp->setTrampX(3000);
    _enemyCar = worldAdd(std::make_shared<Enemy>(space(), 1));
}

void NewL4::createObjekts() {
    if (_chests) return;
    const int n = std::min(_boxCount, GROWTH_CAP);
    const Chests kind(3);
    const auto img = kind.getChestImg();
    const double gm = kind.getChestGMass();
    // At the cap of 25 the chest is 200 wider and 100 taller than its picture.
    makeChest(3, car()->carcase()->x() - 3000, 260, img->width() + 8 * n, img->height() + 4 * n, gm + 3 * n,
              2 * gm + 4 * n);
}

void NewL4::frameStrips(double carX) {
    if (_backSmall) _backSmall->setX((carX - SMALL_ANCHOR) * SMALL_FACTOR + _b3X);
}

void NewL4::recycle() {
    const double x = carX();
    // The skyline loses 6 units for every 100 driven, so the first leap comes only near x = 21140.
    if (_backSmall && x > _backSmall->x() + SMALL_TRIGGER) _b3X += SMALL_LEAP;
    if (_tramp && _tramp->getTrampX() + 3000 < x) _tramp->setTrampX(static_cast<int>(x + 9000));
    if (!_enemyCar || !_tramp) return;
    const double r = _enemyCar->getPositionx();
    const double chestX = _chest ? _chest->x() : 0;
    _enemyCar->setSpd(steer(r, _tramp->getTrampX(), _chest ? &chestX : nullptr));
    const double carcaseX = car()->carcase()->x();
    if (r + 2100 < carcaseX) _enemyCar->setPositionx(static_cast<int>(carcaseX + 2100));
}

void NewL4::slowAfterWave() { ++_conter; }

void NewL4::dropOwn() {
    _tramp.reset();
    _enemyCar.reset();
}
