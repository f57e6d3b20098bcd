#include "platform/time/Timer.h"
#include "platform/time/Clock.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace pf {

namespace {
// Never destroyed: timers held by statics (the advert's re-hide timer, say) die at exit in no
// fixed order with this list, and each still takes itself out of it.
std::vector<Timer*>& registry() {
    static auto* r = new std::vector<Timer*>;
    return *r;
}
std::uint64_t nextSeq = 1;
}  // namespace

Timer::Timer(double delayMs, int repeatCount) : _delay(1), _repeat(std::max(0, repeatCount)) {
    setDelay(delayMs);
    registry().push_back(this);
}

Timer::~Timer() {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void Timer::setDelay(double ms) {
    // A zero or broken delay would spin the scheduler.
    _delay = (std::isfinite(ms) && ms >= 1.0) ? ms : 1.0;
}

void Timer::start() {
    if (_running) return;
    if (_repeat > 0 && _count >= _repeat) return;
    _running = true;
    _due = nowMs() + _delay;
    _seq = nextSeq++;
}

void Timer::stop() { _running = false; }

void Timer::reset() {
    _running = false;
    _count = 0;
}

void Timer::advanceAll(double now) {
    for (;;) {
        Timer* next = nullptr;
        for (Timer* t : registry()) {
            if (!t->_running || t->_due > now) continue;
            if (!next || t->_due < next->_due || (t->_due == next->_due && t->_seq < next->_seq)) next = t;
        }
        if (!next) return;
        next->_count++;
        next->_due += next->_delay;
        // A timer that fell far behind (a stalled window) catches up one tick per period only once.
        if (next->_due < now - next->_delay * 8) next->_due = now;
        bool last = next->_repeat > 0 && next->_count >= next->_repeat;
        if (last) next->_running = false;
        auto tick = next->onTimer;  // the callback may destroy the timer
        auto done = last ? next->onComplete : std::function<void()>{};
        if (tick) tick();
        if (done) {
            auto& r = registry();
            if (std::find(r.begin(), r.end(), next) != r.end()) done();
        }
    }
}

std::size_t Timer::liveCount() { return registry().size(); }

std::size_t Timer::runningCount() {
    return static_cast<std::size_t>(std::count_if(registry().begin(), registry().end(),
                                                  [](const Timer* t) { return t->_running; }));
}

void Timer::stopAll() {
    for (Timer* t : registry()) t->_running = false;
}

}  // namespace pf
