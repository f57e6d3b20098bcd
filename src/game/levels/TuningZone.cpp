#include "levels/TuningZone.h"

TuningZone::TuningZone(const TuningZoneParams& params, pf::Sprite& layer) : _p(params), _layer(layer) {}

TuningZone::~TuningZone() { close(); }

bool TuningZone::serves(double mass) const {
    if (_p.massAtMost && !(mass <= *_p.massAtMost)) return false;
    if (_p.massAbove && !(mass > *_p.massAbove)) return false;
    return true;
}

void TuningZone::close() {
    if (_tune) _tune->removeFromParent();
    _tune.reset();
}

TuningZone::Outcome TuningZone::pollPanel(Avto* avto) {
    if (!_tune || !_tune->getIsDel()) return Outcome::None;
    bool bought = _tune->getIsRestart();
    close();
    if (avto && avto->getCarOpt3()) avto->setTun(false);
    return bought ? Outcome::Restart : Outcome::Closed;
}

TuningZone::Outcome TuningZone::test(Avto& avto, double frontWheelX, double rearWheelY) {
    if (Outcome o = pollPanel(&avto); o != Outcome::None) return o;
    const pf::BitmapPtr& button = avto.getCarOpt3();
    // A car at its last stage has no button: a panel still up is the last attempt's (R pressed
    // after buying the final stage), and nothing could ever close it.
    if (!button) {
        close();
        return Outcome::None;
    }
    if (!(frontWheelX > _p.start && frontWheelX < _p.end)) {
        button->setPosition(_p.home.x, _p.home.y);
        avto.setTun(false);
        close();  // even after a purchase: the new stage counts from the next attempt
        return Outcome::None;
    }
    // On the roof, or a car the zone does not serve: everything stays as it is.
    if (!(rearWheelY > _p.rearLine) || !serves(avto.getCarMass())) return Outcome::None;
    button->setPosition(_p.lit.x, _p.lit.y);
    bool tapped = avto.setTun(true);
    if (_tune || !tapped) return Outcome::None;
    _tune = std::make_shared<CarTuning>(avto.carNumber());
    _tune->name = "carTuning";
    _layer.addChild(_tune);
    return Outcome::Opened;
}
