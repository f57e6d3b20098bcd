#pragma once
#include <memory>
#include <vector>

#include "platform/display/Event.h"
#include "platform/particles/Particle.h"

namespace pf::particles {

class Emitter;

// How many particles are born and when.
class Counter {
public:
    virtual ~Counter() = default;
    // Births at start.
    virtual int startEmitter(Emitter&) { return 0; }
    // Births for a step of dt seconds.
    virtual int updateEmitter(Emitter&, double dt) = 0;
};

// `rate` particles a second, evenly spread in time.
class Steady : public Counter {
public:
    explicit Steady(double rate) : _rate(rate) {}
    int startEmitter(Emitter&) override;
    int updateEmitter(Emitter&, double dt) override;
    double rate() const { return _rate; }

private:
    double _rate;
    double _due = 0;  // time until the next birth
};

// Sets up a newborn particle.
class Initializer {
public:
    virtual ~Initializer() = default;
    virtual void initialize(Emitter&, Particle&) = 0;
};

// Changes a particle every step.
class Action {
public:
    virtual ~Action() = default;
    virtual void update(Emitter&, Particle&, double dt) = 0;
};

// A particle emitter: a counter, initializers for newborns and actions run on every particle at
// every step, in the order they were added. Once started it steps itself by 1/60 s every frame,
// until it is stopped and its last particle has died. Renderers draw it.
class Emitter {
public:
    Emitter();
    virtual ~Emitter();
    Emitter(const Emitter&) = delete;
    Emitter& operator=(const Emitter&) = delete;

    double x() const { return _x; }
    double y() const { return _y; }
    void setX(double v) { _x = v; }
    void setY(double v) { _y = v; }
    void setPosition(double px, double py) { _x = px; _y = py; }

    void setCounter(std::unique_ptr<Counter> c) { _counter = std::move(c); }
    Counter* counter() const { return _counter.get(); }
    void addInitializer(std::shared_ptr<Initializer> i) { _initializers.push_back(std::move(i)); }
    void addAction(std::shared_ptr<Action> a) { _actions.push_back(std::move(a)); }

    // Starts emitting; the counter's start births come at once.
    void start();
    // No more births; the living particles live out their lives.
    void stop();
    bool running() const { return _running; }
    // Runs `seconds` of the emitter's life at once, in steps of 1/frameRate s, so that it
    // starts full (falling snow that already fills the view).
    void runAhead(double seconds, double frameRate = 30);
    // One step of dt seconds: births, then every action on every particle, then the dead leave.
    void update(double dt);
    void killAllParticles();

    const std::vector<Particle>& particles() const { return _particles; }
    std::vector<Particle>& particles() { return _particles; }

    // Renderers that are told after every step (held weakly).
    void addListener(const std::shared_ptr<DisplayObject>& renderer);
    void removeListener(const DisplayObject* renderer);

private:
    void createParticle();
    void keepTicking();

    double _x = 0, _y = 0;
    bool _running = false;
    std::unique_ptr<Counter> _counter;
    std::vector<std::shared_ptr<Initializer>> _initializers;
    std::vector<std::shared_ptr<Action>> _actions;
    std::vector<Particle> _particles;
    std::vector<std::weak_ptr<DisplayObject>> _listeners;
    Subscription _frameSub;
};

using EmitterPtr = std::shared_ptr<Emitter>;

}  // namespace pf::particles
