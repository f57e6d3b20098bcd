#include "levels/LevelFactory.h"

#include "LevelTable.h"
#include "levels/Level1.h"
#include "levels/Level2.h"
#include "levels/Level3.h"

std::shared_ptr<pf::Sprite> createLevel(int levelNumber, int carNumber) {
    static const LevelTable levels{
        {1, makeLevel<Level1>},
        {2, makeLevel<Level2>},
        {3, makeLevel<Level3>},
    };
    return buildLevel(levels, levelNumber, carNumber);
}
