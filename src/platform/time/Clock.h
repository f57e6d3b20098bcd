#pragma once
#include <cstdint>
#include <memory>

namespace pf {

// Milliseconds since the clock started. The game reads time only through here.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

// Wall time of the running game.
class RealClock : public Clock {
public:
    RealClock();
    double now() const override;
private:
    std::uint64_t _start;
    double _freq;
};

// Time that moves only when told to: tests and the headless runner.
class ManualClock : public Clock {
public:
    double now() const override { return _now; }
    void advance(double ms) { if (ms > 0) _now += ms; }
    void set(double ms) { _now = ms; }
private:
    double _now = 0;
};

// The clock everything runs on.
Clock& clock();
void setClock(std::shared_ptr<Clock> c);
inline double nowMs() { return clock().now(); }

}  // namespace pf
