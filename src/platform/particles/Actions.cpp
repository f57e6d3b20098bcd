/*
 * Each action changes one particle for one step, and the order in which actions are added to the
 * emitter matters. Age writes the energy that the colour, scale and alpha changes read through
 * lifeT; without it they stay at their start values. Likewise Move applies whatever velocity the
 * actions before it have left.
 */
#include "platform/particles/Actions.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Random.h"

namespace pf::particles {

namespace {
double lerp(double a, double b, double t) { return a + (b - a) * t; }
// Progress through life: 0 at birth, 1 at death.
double lifeT(const Particle& p) {
    double t = 1.0 - p.energy;
    return std::isfinite(t) ? std::clamp(t, 0.0, 1.0) : 0.0;
}
}  // namespace

void Age::update(Emitter&, Particle& p, double dt) {
    p.age += dt;
    if (p.lifetime <= 0) return;  // lives until something else kills it
    if (p.age >= p.lifetime) {
        p.energy = 0;
        p.isDead = true;
    } else {
        // With a lifetime of 2 s and an age of 0.5 s, energy is 0.75.
        p.energy = 1.0 - p.age / p.lifetime;
    }
}

void Move::update(Emitter&, Particle& p, double dt) {
    p.x += p.velX * dt;
    p.y += p.velY * dt;
}

void LinearDrag::update(Emitter&, Particle& p, double dt) {
    double k = 1.0 - _drag * dt;
    // A drag of 90 at dt = 1/60 gives 1 - 1.5 = -0.5, which would turn the particle round; it
    // stops instead.
    if (k < 0) k = 0;
    p.velX *= k;
    p.velY *= k;
}

void Accelerate::update(Emitter&, Particle& p, double dt) {
    p.velX += _ax * dt;
    p.velY += _ay * dt;
}

void RandomDrift::update(Emitter&, Particle& p, double dt) {
    p.velX += (pf::random() * 2 - 1) * _kx * dt;
    p.velY += (pf::random() * 2 - 1) * _ky * dt;
}

void ColorChange::update(Emitter&, Particle& p, double) {
    double t = lifeT(p);
    std::uint32_t out = 0;
    // Blends each byte separately, so no channel carries into the next: from 0 to 255, halfway is
    // 127.5, rounded to 128.
    for (int shift = 0; shift <= 24; shift += 8) {
        double a = (_start >> shift) & 0xFF, b = (_end >> shift) & 0xFF;
        auto c = static_cast<std::uint32_t>(std::lround(std::clamp(lerp(a, b, t), 0.0, 255.0)));
        out |= c << shift;
    }
    p.color = out;
}

void ScaleChange::update(Emitter&, Particle& p, double) { p.scale = lerp(_start, _end, lifeT(p)); }

void AlphaChange::update(Emitter&, Particle& p, double) { p.alpha = lerp(_start, _end, lifeT(p)); }

void RotateToDirection::update(Emitter&, Particle& p, double) {
    // A particle at rest keeps its last rotation, where atan2(0, 0) would snap it to 0.
    if (p.velX != 0 || p.velY != 0) p.rotation = std::atan2(p.velY, p.velX);
}

void DeathZone::update(Emitter& e, Particle& p, double) {
    if (!_zone) return;
    double lx = p.x - e.x(), ly = p.y - e.y();
    bool finite = std::isfinite(lx) && std::isfinite(ly);
    bool inside = finite && _zone->contains(lx, ly);
    if (_safe ? !inside : (inside || !finite)) p.isDead = true;
}

}  // namespace pf::particles
