#pragma once
// Basic value types of the physics layer. Units: stage pixels (y downwards), radians, seconds.

#include <memory>

namespace pf::phys {

struct Vec2 {
    double x = 0.0;
    double y = 0.0;
};

enum class BodyType { Static, Dynamic, Kinematic };

class Body;
class PivotJoint;
class Space;
using BodyPtr = std::shared_ptr<Body>;
using JointPtr = std::shared_ptr<PivotJoint>;
using SpacePtr = std::shared_ptr<Space>;

// One step of the game: the space always advances by exactly this much.
inline constexpr double kStepSeconds = 1.0 / 60.0;

}  // namespace pf::phys
