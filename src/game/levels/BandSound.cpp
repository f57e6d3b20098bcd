#include "levels/BandSound.h"

#include <algorithm>

#include "platform/sound/Sound.h"
#include "platform/time/Clock.h"

bool BandSound::play(const std::string& name) {
    const double now = pf::nowMs();
    Voice& v = _voices[name];
    if (now >= v.from && now < v.until) return false;
    pf::sound::play(name);
    // A sound without a length still counts as sounding for the rest of this frame.
    v.from = now;
    v.until = now + std::max(pf::sound::lengthMs(name), 1.0);
    return true;
}
