/*
 * Switches one snow emitter on and off; the running checks make repeated calls harmless, so flakes
 * already falling are not run ahead again.
 */
#include "levels/SnowLayer.h"

SnowLayer::SnowLayer()
    : _emitter(std::make_shared<Snowfall>()), _renderer(std::make_shared<pf::particles::DisplayObjectRenderer>()) {
    _renderer->addEmitter(_emitter);
}

SnowLayer::~SnowLayer() { stop(); }

void SnowLayer::start() {
    if (_emitter->running()) return;
    _emitter->start();
    _emitter->runAhead(RUN_AHEAD_S);
}

void SnowLayer::stop() {
    if (!_emitter->running()) return;
    _emitter->stop();
    _emitter->killAllParticles();
}
