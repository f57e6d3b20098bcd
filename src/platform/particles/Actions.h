#pragma once
#include <cstdint>

#include "platform/particles/Emitter.h"
#include "platform/particles/Zones.h"

namespace pf::particles {

// Ages the particle; energy runs from 1 to 0 over its lifetime, when it dies.
class Age : public Action {
public:
    void update(Emitter&, Particle& p, double dt) override;
};

// Moves the particle by its velocity.
class Move : public Action {
public:
    void update(Emitter&, Particle& p, double dt) override;
};

// Drag in proportion to velocity: v *= 1 - drag * dt (never reversing it).
class LinearDrag : public Action {
public:
    explicit LinearDrag(double drag) : _drag(drag) {}
    void update(Emitter&, Particle& p, double dt) override;

private:
    double _drag;
};

// Constant acceleration in units/s^2.
class Accelerate : public Action {
public:
    Accelerate(double ax, double ay) : _ax(ax), _ay(ay) {}
    void update(Emitter&, Particle& p, double dt) override;

private:
    double _ax, _ay;
};

// Random jitter: each velocity component is nudged by up to +-k * dt every step.
class RandomDrift : public Action {
public:
    RandomDrift(double kx, double ky) : _kx(kx), _ky(ky) {}
    void update(Emitter&, Particle& p, double dt) override;

private:
    double _kx, _ky;
};

// Colour (ARGB, alpha included) from start at birth to end at death, by energy.
class ColorChange : public Action {
public:
    ColorChange(std::uint32_t startArgb, std::uint32_t endArgb) : _start(startArgb), _end(endArgb) {}
    void update(Emitter&, Particle& p, double dt) override;

private:
    std::uint32_t _start, _end;
};

// Scale from start at birth to end at death.
class ScaleChange : public Action {
public:
    ScaleChange(double start, double end) : _start(start), _end(end) {}
    void update(Emitter&, Particle& p, double dt) override;

private:
    double _start, _end;
};

// Alpha from start at birth to end at death.
class AlphaChange : public Action {
public:
    AlphaChange(double start, double end) : _start(start), _end(end) {}
    void update(Emitter&, Particle& p, double dt) override;

private:
    double _start, _end;
};

// Turns the particle to the direction it moves in.
class RotateToDirection : public Action {
public:
    void update(Emitter&, Particle& p, double dt) override;
};

// Kills particles inside the zone, or outside it when the zone is the safe one. The zone is in
// the emitter's space. A particle whose position is not a number is never safe.
class DeathZone : public Action {
public:
    DeathZone(ZonePtr zone, bool zoneIsSafe = false) : _zone(std::move(zone)), _safe(zoneIsSafe) {}
    void update(Emitter& e, Particle& p, double dt) override;

private:
    ZonePtr _zone;
    bool _safe;
};

}  // namespace pf::particles
