/*
 * Keeps the one clock behind nowMs(): a manual clock standing at 0 until setClock() puts another
 * in its place; a null leaves the current one running.
 */
#include "platform/time/Clock.h"
#include <SDL.h>

namespace pf {

RealClock::RealClock()
    : _start(SDL_GetPerformanceCounter()), _freq(static_cast<double>(SDL_GetPerformanceFrequency())) {}

double RealClock::now() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - _start) * 1000.0 / _freq;
}

namespace {
std::shared_ptr<Clock>& current() {
    static std::shared_ptr<Clock> c = std::make_shared<ManualClock>();
    return c;
}
}  // namespace

Clock& clock() { return *current(); }
void setClock(std::shared_ptr<Clock> c) {
    if (c) current() = std::move(c);
}

}  // namespace pf
