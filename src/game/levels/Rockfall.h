#pragma once

#include <functional>
#include <string>

#include "levels/BoxRule.h"
#include "platform/display/DisplayObject.h"
#include "platform/physics/Body.h"

// Stones that fall around the car: each is put back into the air ahead of the car when it
// reaches the landing line, knocks in a band of readings and breaks into a small loose stone.
// Levels give the numbers; the stones are the level's loose objects, slot i stone i.
struct RockfallValues {
    int count = 12;
    double sideBase = 10, sideSpan = 40;            // side s = int(base + span r)
    double startX = 500, startStep = 100, startXPerSide = 2;   // centre x = x + step i + k s
    double startY = -50, startYPerSide = -4;        // centre y = y + k s
    bool turnedBySide = false;                      // start rotation s rad, else 0
    double gravBase = 8, gravSpan = 10, mass = 8;   // gravity mass base + span r', then mass
    std::string picture = "Kam2Img";
    double recycleY = -140, recycleYSpan = -600;    // y + span r
    double recycleBehind = -200, recycleXSpan = 1100;  // carcase x + behind + span r'
    double landingLine = 364;
    // Whether a recycled stone keeps its velocity. Recycled in mid-fall (a stone's centre
    // crosses the landing line before it touches the road), a stone that kept it would fall
    // faster at every round without end.
    bool keepVelocity = false;
};

// Knock in (25000, 30000), break at 30000 into a 10 x 10 stone drawn 14 x 14.
BoxRule rockfallBreak();

struct StoneStart {
    int side;
    double x, y, rotation, gravMass;
};
// Stone i from its two draws r (size) and r2 (weight).
StoneStart stoneStart(const RockfallValues& v, int i, double r, double r2);
// Where a landed stone goes, from draws ry and rx in that order.
pf::phys::Vec2 recyclePoint(const RockfallValues& v, double carcaseX, double ry, double rx);
inline bool stoneLanded(const RockfallValues& v, double pictureY) { return pictureY > v.landingLine; }

// Makes the stones; `addLoose` puts each body and picture into the level.
void makeRockfall(const RockfallValues& v,
                  const std::function<void(const pf::phys::BodyPtr&, const pf::DisplayObjectPtr&)>& addLoose);

// One frame of the rockfall with one step's readings: landing and recycling, then knock and break.
void runRockfall(const RockfallValues& v, BoxSlots slots, const BoxWorld& world,
                 const std::function<double(std::size_t)>& reading);
