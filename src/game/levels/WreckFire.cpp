#include "levels/WreckFire.h"

#include "effects/Fire.h"
#include "effects/Smoke.h"

std::shared_ptr<pf::particles::BitmapRenderer> makeWreckFire(std::shared_ptr<void>& keep) {
    auto smoke = std::make_shared<Smoke>();
    smoke->setPosition(160, 350);
    smoke->start();
    auto fire = std::make_shared<Fire>();
    fire->setPosition(160, 352);
    fire->start();
    // One bitmap for both, smoke beneath the flames; the renderer holds its emitters.
    auto renderer = std::make_shared<pf::particles::BitmapRenderer>(pf::Rect{0, 0, 300, 400});
    renderer->addEmitter(smoke);
    renderer->addEmitter(fire);
    keep = renderer;
    return renderer;
}
