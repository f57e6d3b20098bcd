#pragma once

#include <memory>

#include "platform/display/DisplayObject.h"

// The endless-level menu's factory: endless level 1 to 7 with the chosen car, started at once;
// null for a level that does not exist.
std::shared_ptr<pf::Sprite> createEndlessLevel(int level, int carNumber);
