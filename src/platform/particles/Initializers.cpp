/*
 * Sets a newborn's lifetime, position, velocity and scale from random values or zone points.
 * Without a zone, Position leaves the particle at the emitter and Velocity leaves its velocity as
 * it was.
 */
#include "platform/particles/Initializers.h"

#include "platform/app/Random.h"

namespace pf::particles {

void Lifetime::initialize(Emitter&, Particle& p) { p.lifetime = _min + (_max - _min) * pf::random(); }

void Position::initialize(Emitter& e, Particle& p) {
    if (!_zone) return;
    Point q = _zone->getLocation();
    p.x = e.x() + q.x;
    p.y = e.y() + q.y;
}

void Velocity::initialize(Emitter&, Particle& p) {
    if (!_zone) return;
    Point q = _zone->getLocation();
    p.velX = q.x;
    p.velY = q.y;
}

void ScaleInit::initialize(Emitter&, Particle& p) { p.scale = _min + (_max - _min) * pf::random(); }

}  // namespace pf::particles
