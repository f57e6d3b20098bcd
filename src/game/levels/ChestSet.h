#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "other/Chests.h"
#include "platform/display/Bitmap.h"
#include "platform/physics/PivotJoint.h"
#include "platform/physics/Space.h"

// How a level's chest pays: the coins of a knock and of the break, where they appear, and the
// broken chest's picture.
struct ChestRule {
    int kind = 1;
    std::optional<double> mass;      // none: the kind's mass factor
    std::optional<double> gravMass;  // none: the same as the mass
    double trigger = 100;            // readings up to this are not passed on
    int knockCoin = 1;
    double knockDx = 0, knockSpread = 0;  // the knock coin at x + dx + spread * u
    struct Coin {
        int kind;
        double dx;
        double dy = 10;
    };
    std::vector<Coin> breakCoins{{2, 0}};
    std::string brokenPicture = "ChestDesImg";
    double brokenDy = 20;
    double brokenAlpha = 1;
};

// A level's chests, one or several: their bodies, pictures and the readings-to-coins rule, run
// every frame as the level's chest hook until the chest breaks or the finish line stops it.
class ChestSet {
public:
    struct Chest {
        ChestRule rule;
        std::shared_ptr<Chests> chests;  // null once broken or stopped
        pf::phys::BodyPtr body;          // null once broken
        pf::BitmapPtr img;
        pf::phys::JointPtr joint;        // what holds it, if anything; a knock frees it
        int knocks = 0;
        bool broken = false;
    };
    // Adds a picture of this attempt to the world (it leaves with the attempt).
    using WorldAdd = std::function<void(const pf::DisplayObjectPtr&)>;

    ChestSet(pf::phys::SpacePtr space, WorldAdd worldAdd) : _space(std::move(space)), _worldAdd(std::move(worldAdd)) {}

    // A chest centred at (x, y): its picture into the world, its body into the space.
    Chest& add(const ChestRule& rule, double x, double y);

    // Pictures follow their whole chests.
    void refreshImg();
    // The chest hook: readings above the trigger to setChestMov, and what the answer pays.
    // Coins fly to the carcase picture.
    void refresh(const pf::DisplayObjectPtr& carcaseImg);
    // One reading of one chest: the same rule, for a reading given rather than measured.
    void read(Chest& c, double crush, const pf::DisplayObjectPtr& carcaseImg);
    // The finish line: no chest is tested any more.
    void stop();
    void clear() { _chests.clear(); }

    std::vector<Chest>& chests() { return _chests; }
    const std::vector<Chest>& chests() const { return _chests; }

private:
    void coin(Chests& chests, int kind, double x, double y, const pf::DisplayObjectPtr& carcaseImg);
    void freeJoint(Chest& c);
    void breakChest(Chest& c, const pf::DisplayObjectPtr& carcaseImg);

    pf::phys::SpacePtr _space;
    WorldAdd _worldAdd;
    std::vector<Chest> _chests;
};
