#include "NewLevels/EndlessFactory.h"

#include "LevelTable.h"
#include "NewLevels/NewL1.h"

std::shared_ptr<pf::Sprite> createEndlessLevel(int level, int carNumber) {
    static const LevelTable levels{
        {1, makeLevel<NewL1>},
    };
    return buildLevel(levels, level, carNumber);
}
