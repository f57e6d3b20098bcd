#include "levels/LevelFactory.h"

std::shared_ptr<pf::Sprite> createLevel(int /*levelNumber*/, int /*carNumber*/) {
    return nullptr;
}
