#include "levels/Level4_2.h"

namespace {

EndlessParams level4Params() {
    EndlessParams p{.hudLevel = 4,
                    .runHud = false,
                    .backdrop = "Level4_2__Background0",
                    .strip1 = "Level4_2__Background1",
                    .strip2 = "Level4_2__Background1",
                    .stripY = 85,
                    .stripSpacing = 1601,
                    .stripLeap = 3202,
                    .stripTrigger = 2000,
                    .parallaxFactor = 0.92,
                    .groundPicture = "Level4_2__Land",
                    .groundBrightness = 0.6,
                    .chest = {.threshold = 100, .behind = 500, .lead = 1500, .y = 320},
                    .finishLineX = Level4_2::WIDTH - 450,
                    .restartAfterFinish = false};
    p.car.showTuningButton = true;
    return p;
}

// The garage serves light cars standing on its floor, not on its roof.
const TuningZoneParams GARAGE_ZONE{.start = 1400, .end = 1700, .rearLine = 250, .massAtMost = 80};

constexpr double BACK_SMALL_Y = 196, BACK_SMALL_ANCHOR = 140, BACK_SMALL_FACTOR = 0.98;
constexpr double FIN_X = Level4_2::WIDTH - 450, FIN_Y = 365;
constexpr double CHEST_X = -200, CHEST_Y = 300;  // left of the barrier: it falls until the return

}  // namespace

Level4_2::Level4_2(int carNumber) : EndlessTemplate(carNumber, level4Params()) {
    _backSmall = std::make_shared<pf::Bitmap>("Level4_2__BackgroundSmall");
    _backSmall->setY(BACK_SMALL_Y);
    _zone = std::make_unique<TuningZone>(GARAGE_ZONE, *this);
    build();
    // A closed panel goes at once, wherever the car is and also during a pause.
    _panelSub = addEventListener(pf::EventType::EnterFrame, [this](pf::Event&) { panelPoll(); });
}

Level4_2::~Level4_2() = default;

void Level4_2::resetAttempt() { _boxCount = 0; }

void Level4_2::createBehindStrips() { worldAdd(_backSmall); }

void Level4_2::afterCreateAuto() {
    // The finish picture stands over the ground pictures and under the car.
    const auto& w = world();
    int at = w->numChildren();
    for (const auto& pic : {car()->driverImg(), car()->carcaseImg(), car()->wheel1Img(), car()->wheel2Img()}) {
        const int i = pic ? w->getChildIndex(pic.get()) : -1;
        if (i >= 0 && i < at) at = i;
    }
    auto fin = std::make_shared<pf::Bitmap>("FinImg");
    fin->setPosition(FIN_X, FIN_Y);
    w->addChildAt(fin, at);
    // Drawn over the car: it drives in under the roof.
    _tramp = worldAdd(std::make_shared<NapeTramplins>(space(), 3));
    _tramp->setTrampX(GARAGE_X);
}

void Level4_2::createObjekts() {
    if (!_chests) makeChest(CHEST_X, CHEST_Y);
    if (_boxCount < BOX_COUNT) {
        ++_boxCount;
        boxRow(_boxCount, 3, 2);
    }
}

void Level4_2::slowLast() {
    CarRig* rig = car();
    if (!rig || !_zone) return;
    switch (_zone->test(*rig->avto(), rig->wheel1Img()->x(), rig->wheel2Img()->y())) {
        case TuningZone::Outcome::Opened:
            // The car stands still under the open panel.
            rig->carcase()->setVelocity(0, rig->carcase()->velocity().y);
            rig->wheel1()->setAngularVelocity(0);
            rig->wheel2()->setAngularVelocity(0);
            break;
        case TuningZone::Outcome::Restart: restartLevel(); break;
        default: break;
    }
}

void Level4_2::panelPoll() {
    if (!_zone || !_zone->panel()) return;
    CarRig* rig = car();
    if (_zone->pollPanel(rig ? rig->avto().get() : nullptr) == TuningZone::Outcome::Restart) _restartDue = true;
}

void Level4_2::frameAfter() {
    if (!_restartDue) return;
    _restartDue = false;
    restartLevel();
}

void Level4_2::frameStrips(double carX) { _backSmall->setX((carX - BACK_SMALL_ANCHOR) * BACK_SMALL_FACTOR); }

void Level4_2::dropOwn() {
    // A restart or the return to the menu never leaves a panel up.
    if (_zone) _zone->close();
    _restartDue = false;
    _tramp.reset();
}
