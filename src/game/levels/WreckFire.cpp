#include "levels/WreckFire.h"

std::shared_ptr<pf::DisplayObject> makeWreckFire(std::shared_ptr<void>& keep) {
    keep.reset();
    return std::make_shared<pf::Sprite>();
}
