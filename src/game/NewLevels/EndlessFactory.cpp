#include "NewLevels/EndlessFactory.h"

#include "LevelTable.h"

std::shared_ptr<pf::Sprite> createEndlessLevel(int level, int carNumber) {
    static const LevelTable levels{
    };
    return buildLevel(levels, level, carNumber);
}
