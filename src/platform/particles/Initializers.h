#pragma once
#include <functional>
#include <memory>

#include "platform/particles/Emitter.h"
#include "platform/particles/Zones.h"

namespace pf::particles {

// Lifetime between min and max seconds.
class Lifetime : public Initializer {
public:
    Lifetime(double minSeconds, double maxSeconds) : _min(minSeconds), _max(maxSeconds) {}
    explicit Lifetime(double seconds) : Lifetime(seconds, seconds) {}
    void initialize(Emitter&, Particle& p) override;

private:
    double _min, _max;
};

// Birth at a random point of the zone, in the emitter's space.
class Position : public Initializer {
public:
    explicit Position(ZonePtr zone) : _zone(std::move(zone)) {}
    void initialize(Emitter& e, Particle& p) override;

private:
    ZonePtr _zone;
};

// Birth velocity: a random point of the zone, in units a second.
class Velocity : public Initializer {
public:
    explicit Velocity(ZonePtr zone) : _zone(std::move(zone)) {}
    void initialize(Emitter&, Particle& p) override;

private:
    ZonePtr _zone;
};

// Birth scale between min and max.
class ScaleInit : public Initializer {
public:
    ScaleInit(double minScale, double maxScale) : _min(minScale), _max(maxScale) {}
    void initialize(Emitter&, Particle& p) override;

private:
    double _min, _max;
};

// Birth colour (ARGB).
class ColorInit : public Initializer {
public:
    explicit ColorInit(std::uint32_t argb) : _argb(argb) {}
    void initialize(Emitter&, Particle& p) override { p.color = _argb; }

private:
    std::uint32_t _argb;
};

// One image shared by every particle.
class SharedImage : public Initializer {
public:
    explicit SharedImage(ParticleImagePtr image) : _image(std::move(image)) {}
    void initialize(Emitter&, Particle& p) override { p.image = _image; }

private:
    ParticleImagePtr _image;
};

// A new image for each particle.
class ImageClass : public Initializer {
public:
    explicit ImageClass(std::function<ParticleImagePtr()> make) : _make(std::move(make)) {}
    void initialize(Emitter&, Particle& p) override { p.image = _make ? _make() : nullptr; }

private:
    std::function<ParticleImagePtr()> _make;
};

}  // namespace pf::particles
