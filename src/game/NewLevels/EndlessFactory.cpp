/*
 * Maps endless level numbers 1 to 7 to their classes in a table built on the first call, which
 * buildLevel then searches, so any other number gives a null pointer.
 */
#include "NewLevels/EndlessFactory.h"

#include "LevelTable.h"
#include "NewLevels/NewL1.h"
#include "NewLevels/NewL2.h"
#include "NewLevels/NewL3.h"
#include "NewLevels/NewL4.h"
#include "NewLevels/NewL5.h"
#include "NewLevels/NewL6.h"
#include "NewLevels/NewL7.h"

std::shared_ptr<pf::Sprite> createEndlessLevel(int level, int carNumber) {
    static const LevelTable levels{
        {1, makeLevel<NewL1>},
        {2, makeLevel<NewL2>},
        {3, makeLevel<NewL3>},
        {4, makeLevel<NewL4>},
        {5, makeLevel<NewL5>},
        {6, makeLevel<NewL6>},
        {7, makeLevel<NewL7>},
    };
    return buildLevel(levels, level, carNumber);
}
