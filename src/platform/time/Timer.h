#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

namespace pf {

// An interval timer on pf::clock(). Ticks fire from Timer::advanceAll, in due order.
// Destroying a timer (or its owner) stops it, so no tick reaches a dead object.
class Timer {
public:
    explicit Timer(double delayMs, int repeatCount = 0);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    std::function<void()> onTimer;     // every tick
    std::function<void()> onComplete;  // after the last tick of a counted timer

    void start();
    void stop();
    void reset();  // stops and sets the tick count to 0
    bool running() const { return _running; }
    int currentCount() const { return _count; }
    int repeatCount() const { return _repeat; }
    double delay() const { return _delay; }
    void setDelay(double ms);

    // Fires every running timer that fell due up to nowMs, earliest first.
    static void advanceAll(double nowMs);
    // Stops every timer (test isolation).
    static void stopAll();
    // Timers that exist, and those of them running (soak checks).
    static std::size_t liveCount();
    static std::size_t runningCount();

private:
    double _delay;
    int _repeat;
    int _count = 0;
    bool _running = false;
    double _due = 0;
    std::uint64_t _seq = 0;
};

}  // namespace pf
