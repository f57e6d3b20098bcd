#pragma once

#include <memory>

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObject.h"

// One treasure chest the car can smash for money: its picture, the size and mass factor of the
// box body the level makes for it, and the sum of the crush readings the level passes in.
// The level owns the body and the picture's place in its world; a Chests is never shown.
// It also makes the coins, which pay into the purse the moment they are made.
class Chests : public pf::Sprite {
public:
    static constexpr int BROKEN = 10;  // setChestMov: the chest breaks
    static constexpr int KNOCKED = 9;  // setChestMov: a knock that shakes a coin out

    explicit Chests(int numCh);

    // Null for a kind other than 1 to 3.
    std::shared_ptr<pf::Bitmap> getChestImg() const { return _chestImg; }
    double getChestWidth() const { return _chWidth; }
    double getChestHeight() const { return _chHeight; }
    double getChestGMass() const { return _chGravMass; }

    // Adds a crush reading to the chest's sum: BROKEN, KNOCKED or 0.
    int setChestMov(double crush);

    // Pays a coin of kind 1 (10), 2 (100) or 3 (300) into the purse and returns its labelled
    // picture; any other kind pays nothing and gives a +0 coin.
    std::shared_ptr<pf::Sprite> getCoins(int kind);

    // The coin flight, one frame: towards the carcase picture, then trailing and fading behind
    // it. Both pictures must be in the same world. Answers true when the flight is over (the
    // coin sound has played).
    static bool coinEFHandler(pf::DisplayObject& coin, const pf::DisplayObject& carcase);
    // Runs the coin flight every frame until it is over, then takes the coin out of the world.
    // Add the coin to the world first. A coin the level takes out itself, or whose carcase
    // picture is gone, ends its flight without sound.
    static void startCoinFlight(const std::shared_ptr<pf::DisplayObject>& coin,
                                const std::shared_ptr<pf::DisplayObject>& carcase);

    // The burst fade, one frame: alpha falls by 0.05; under 0.08 it is 0 and the fade is over.
    static bool bDesEFHandler(pf::DisplayObject& burst);
    // Runs the burst fade every frame, then takes the faded burst out of the world.
    static void startBurstFade(const std::shared_ptr<pf::DisplayObject>& burst);

private:
    std::shared_ptr<pf::Bitmap> _chestImg;
    double _chWidth = 0;
    double _chHeight = 0;
    int _numCh;
    double _chGravMass = 0;
    double _chDamage = 0;
};
