/*
 * Runs the life of a set of particles. In each update the counter decides the births, initializers
 * set up the newborns, actions change the living, the dead are removed and the renderers are told.
 * start makes the counter's first births and hooks update to the frame event; stop ends births
 * only, and the hook cancels itself once no particle is left.
 */
#include "platform/particles/Emitter.h"

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayObject.h"
#include "platform/particles/Renderers.h"

namespace pf::particles {

namespace {
std::uint64_t nextParticleId = 1;
constexpr double FRAME_STEP = 1.0 / 60.0;
// Float sums of steps fall a hair short of whole periods.
constexpr double EPS = 1e-9;
constexpr int MAX_BIRTHS_PER_STEP = 10000;
}  // namespace

int Steady::startEmitter(Emitter&) {
    // The first birth comes one full period after the start.
    _due = _rate > 0 ? 1.0 / _rate : 0;
    return 0;
}

int Steady::updateEmitter(Emitter&, double dt) {
    if (!(_rate > 0) || !std::isfinite(_rate) || !(dt > 0)) return 0;
    int n = 0;
    _due -= dt;
    // The remainder carries over between steps. At rate 90 and dt = 1/60, _due goes from 0.0111 to
    // -0.0056, giving one birth and leaving 0.0056; the next step gives two.
    while (_due <= EPS && n < MAX_BIRTHS_PER_STEP) {
        ++n;
        _due += 1.0 / _rate;
    }
    if (_due <= EPS) _due = 1.0 / _rate;  // a rate beyond reason does not pile up a debt
    return n;
}

Emitter::Emitter() = default;
Emitter::~Emitter() = default;

void Emitter::start() {
    if (_running) return;
    _running = true;
    if (_counter) {
        int n = _counter->startEmitter(*this);
        for (int i = 0; i < n; ++i) createParticle();
    }
    keepTicking();
}

void Emitter::stop() { _running = false; }

void Emitter::keepTicking() {
    // A restart while old particles are still alive reuses the running hook, so time does not pass
    // twice per frame.
    if (_frameSub.active()) return;
    // Frame handlers run whether or not anything is on the stage. Like the physics, particles
    // advance one fixed step per frame, so the same seed gives the same particles.
    Sprite ticker;
    _frameSub = ticker.addEventListener(EventType::EnterFrame, [this](Event&) {
        update(FRAME_STEP);
        if (!_running && _particles.empty()) _frameSub.cancel();
    });
}

void Emitter::runAhead(double seconds, double frameRate) {
    if (!(seconds > 0) || !(frameRate > 0) || !std::isfinite(seconds) || !std::isfinite(frameRate)) return;
    double step = 1.0 / frameRate;
    // The last step is cut to fit: 0.05 s at 30 frames a second runs as 0.0333 and 0.0167. Births
    // need a running emitter, so start comes before this.
    for (double t = 0; t < seconds; t += step) update(std::min(step, seconds - t));
}

void Emitter::createParticle() {
    Particle p;
    p.id = nextParticleId++;
    p.x = _x;
    p.y = _y;
    for (auto& i : _initializers) i->initialize(*this, p);
    _particles.push_back(std::move(p));
}

void Emitter::update(double dt) {
    // A negative or non-finite dt becomes a step of zero length; actions and renderers still run.
    if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
    if (_running && _counter) {
        int n = _counter->updateEmitter(*this, dt);
        for (int i = 0; i < n; ++i) createParticle();
    }
    // Newborns are acted on in their first step too. An action must not add particles to this
    // emitter, as growing the vector would invalidate p.
    for (auto& p : _particles)
        for (auto& a : _actions) {
            if (p.isDead) break;
            a->update(*this, p, dt);
        }
    std::erase_if(_particles, [](const Particle& p) { return p.isDead; });

    // The copy lets a renderer add or remove listeners while it is being told.
    auto listeners = _listeners;
    for (auto& w : listeners)
        if (auto r = w.lock()) static_cast<Renderer*>(r.get())->emitterUpdated(*this);
}

void Emitter::killAllParticles() {
    _particles.clear();
    auto listeners = _listeners;
    for (auto& w : listeners)
        if (auto r = w.lock()) static_cast<Renderer*>(r.get())->emitterUpdated(*this);
}

// update casts each listener to Renderer, so only renderers may be passed. One added twice is told
// twice, and removeListener drops both entries.
void Emitter::addListener(const std::shared_ptr<DisplayObject>& renderer) {
    std::erase_if(_listeners, [](const std::weak_ptr<DisplayObject>& w) { return w.expired(); });
    _listeners.push_back(renderer);
}

void Emitter::removeListener(const DisplayObject* renderer) {
    std::erase_if(_listeners, [renderer](const std::weak_ptr<DisplayObject>& w) {
        auto p = w.lock();
        return !p || p.get() == renderer;
    });
}

}  // namespace pf::particles
