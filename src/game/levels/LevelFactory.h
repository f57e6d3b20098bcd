#pragma once

#include <memory>

#include "platform/display/DisplayObject.h"

// Builds the ordinary level for a menu level number with the chosen car.
// Returns nullptr for a level number that has no class yet.
std::shared_ptr<pf::Sprite> createLevel(int levelNumber, int carNumber);
