#pragma once

#include <map>
#include <memory>

#include "platform/display/DisplayObject.h"

// A table of level classes by number, for the menus' level factories.
using LevelMaker = std::shared_ptr<pf::Sprite> (*)(int carNumber);
using LevelTable = std::map<int, LevelMaker>;

template <class L> std::shared_ptr<pf::Sprite> makeLevel(int carNumber) { return std::make_shared<L>(carNumber); }

// The level of that number with the car, started; null where the table has none.
inline std::shared_ptr<pf::Sprite> buildLevel(const LevelTable& table, int level, int carNumber) {
    const auto it = table.find(level);
    return it == table.end() ? nullptr : it->second(carNumber);
}
