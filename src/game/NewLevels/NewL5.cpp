/*
 * Keeps two mines ahead of the car and hands the guard pick-up its ticks. createObjekts builds
 * whatever is absent, and the tick methods use the mines and the guard without a null check, so it
 * must have run before them. Chest returns feed the size of the next chest.
 */
#include "NewLevels/NewL5.h"

#include <cmath>

#include "Units.h"

EndlessParams NewL5::levelParams() {
    return {.recordSlot = 5,
            .moneyCoef = 0.4,
            .backdrop = "NewL5__Background0",
            .strip1 = "NewL5__Background1",
            .strip2 = "NewL5__Background1",
            .stripY = -20,
            .stripSpacing = 1998,
            .stripLeap = 3996,
            .parallaxFactor = 0.88,
            .groundPicture = "NewL5__Land",
            .groundBrightness = 0.6,
            .car = endlessCar(1),
            .chest = {.threshold = 50, .behind = 25000, .lead = 1800, .y = 300}};
}

NewL5::NewL5(int carNumber) : EndlessTemplate(carNumber, levelParams()) { build(); }

void NewL5::createObjekts() {
    if (!_mine1) _mine1 = worldAdd(std::make_shared<Mines>(space(), 1));
    if (!_mine2) _mine2 = worldAdd(std::make_shared<Mines>(space(), 2));
    if (!_guard) {
        _guard = std::make_unique<GuardPowerUp>(*world(), 1200, 350);
        _guard->carBuilt(*car());
    }
    if (!_chests) {
        // Each chest made after a break is larger and heavier by the returns so far.
        const double n = _boxCount;
        Chests kind(2);
        const auto img = kind.getChestImg();
        const double gm = kind.getChestGMass();
        // After three returns the chest is 24 wider, 12 taller and has 9 and 12 added to its last
        // two values; the growth has no cap here.
        makeChest(2, car()->carcase()->x() - 3000, 260, img->width() + 8 * n, img->height() + 4 * n, gm + 3 * n,
                  2 * gm + 4 * n);
    }
}

void NewL5::tickPickups() { _guard->pickupTest(*car()); }

void NewL5::recycle() {
    const double cx = carX();
    // The mines differ in rhythm: this one moves 6000 ahead once 800 behind, the other 1200 ahead
    // once 500 behind, so the latter is met far more often.
    if (_mine2->getPositionx() + 800 < cx) _mine2->setPositionx(wholeUnits(cx + 6000));
    if (_mine1->getPositionx() + 500 < cx) _mine1->setPositionx(wholeUnits(cx + 1200));
}

void NewL5::slowAfterWave() { _guard->slowTick(*car()); }

void NewL5::dropOwn() {
    _mine1.reset();
    _mine2.reset();
    _guard.reset();
}
