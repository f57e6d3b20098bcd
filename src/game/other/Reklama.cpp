#include "other/Reklama.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/ads/BannerAd.h"
#include "platform/time/Timer.h"

namespace {

struct State {
    bool isShow = false;
    unsigned int num = 2;
};

State& state() {
    static State s;
    return s;
}

// Made on first use; destroyed at exit (the timer registry outlives it).
std::unique_ptr<pf::Timer>& timer1() {
    static std::unique_ptr<pf::Timer> t;
    return t;
}

constexpr const char* UNIT_1 = "ca-app-pub-4817302659183746/2093847561";
constexpr const char* UNIT_2 = "ca-app-pub-4817302659183746/7360295184";

}  // namespace

const char* Reklama::unitIdOf(unsigned int variant) { return variant == 1 ? UNIT_1 : UNIT_2; }

unsigned int Reklama::variant() { return state().num; }

void Reklama::init() {
    auto& t = timer1();
    if (!t) {
        t = std::make_unique<pf::Timer>(REHIDE_MS);
        t->onTimer = [] { timer1Handler(); };
    }
    if (t->running()) t->stop();
    state().isShow = false;
    state().num = 2;
    if (pf::ads::isSupported()) {
        // DROVETTA_AD_UNIT may name another unit; otherwise the variant's own.
        const char* env = std::getenv("DROVETTA_AD_UNIT");
        pf::ads::setUnitId(env && *env ? std::string(env) : std::string(unitIdOf(state().num)));
    }
}

void Reklama::showB() {
    if (auto& t = timer1()) t->reset();
    pf::ads::hideBanner();
    pf::ads::showBanner();  // the stand-in has the one standard position, top centre
    state().isShow = true;
}

void Reklama::hideB() {
    pf::ads::hideBanner();
    if (auto& t = timer1(); t && !t->running()) t->start();
    state().isShow = false;
}

bool Reklama::isShowB() { return state().isShow; }

void Reklama::timer1Handler() { hideB(); }
