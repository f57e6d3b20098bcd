/*
 * Turns a menu level number into a finished level by handing a table of makers to buildLevel().
 * The table is set up on the first call and kept for later ones.
 */
#include "levels/LevelFactory.h"

#include "LevelTable.h"
#include "levels/Level1.h"
#include "levels/Level2.h"
#include "levels/Level3.h"
#include "levels/Level4_2.h"
#include "levels/Level5.h"
#include "levels/Level6.h"
#include "levels/Level7.h"
#include "levels/Level8.h"
#include "levels/Level11.h"
#include "levels/Level15.h"
#include "levels/Level17.h"
#include "levels/Level19.h"
#include "levels/Level20.h"
#include "levels/Level9.h"
#include "levels/Level10.h"
#include "levels/Level12.h"
#include "levels/Level13.h"
#include "levels/Level14.h"
#include "levels/Level16.h"
#include "levels/Level18.h"

std::shared_ptr<pf::Sprite> createLevel(int levelNumber, int carNumber) {
    // Each row carries its own number, so its place in the list does not matter: 9 stands after
    // 20. A new level needs its header above and one row here. Number 4 leads to Level4_2, which
    // is built on EndlessTemplate instead of LevelTemplate.
    static const LevelTable levels{
        {1, makeLevel<Level1>},
        {2, makeLevel<Level2>},
        {3, makeLevel<Level3>},
        {4, makeLevel<Level4_2>},
        {5, makeLevel<Level5>},
        {6, makeLevel<Level6>},
        {7, makeLevel<Level7>},
        {8, makeLevel<Level8>},
        {11, makeLevel<Level11>},
        {15, makeLevel<Level15>},
        {17, makeLevel<Level17>},
        {19, makeLevel<Level19>},
        {20, makeLevel<Level20>},
        {9, makeLevel<Level9>},
        {10, makeLevel<Level10>},
        {12, makeLevel<Level12>},
        {13, makeLevel<Level13>},
        {14, makeLevel<Level14>},
        {16, makeLevel<Level16>},
        {18, makeLevel<Level18>},
    };
    return buildLevel(levels, levelNumber, carNumber);
}
