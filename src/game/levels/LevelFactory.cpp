#include "levels/LevelFactory.h"

#include "levels/Level1.h"
#include "levels/Level2.h"
#include "levels/Level3.h"

std::shared_ptr<pf::Sprite> createLevel(int levelNumber, int carNumber) {
    switch (levelNumber) {
        case 1: return std::make_shared<Level1>(carNumber);
        case 2: return std::make_shared<Level2>(carNumber);
        case 3: return std::make_shared<Level3>(carNumber);
        default: return nullptr;
    }
}
