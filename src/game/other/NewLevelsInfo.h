#pragma once

#include <memory>

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/TextField.h"

// The run HUD of one attempt of an endless or photo level: the health bar that counted hits
// empty, the attempt's best distance, the stored record of the level's slot, the purse with its
// coin, and the distance money paid at every 500 m. A beaten record is saved at once.
//
// It never calls its level and has no timer: it changes only when the level calls it.
class NewLevelsInfo : public pf::Sprite {
public:
    static constexpr int FULL_HEALTH = 500;  // the bar's width while full
    static constexpr int MILESTONE = 500;    // metres between distance payments
    static constexpr double PX_PER_METRE = 20;

    explicit NewLevelsInfo(int nLevel);
    ~NewLevelsInfo() override;

    // Bar points per unit of crush measure: the full bar over the maximum damage.
    void setMaxHealth(double maxDamage);
    void setMoneyCoef(double coef);
    // One counted hit of crush measure c.
    void setDamage(double c);
    // The distance from the start in px, once a second.
    void setDistance(int px);
    // Shows that the driver has died.
    void driverDown();

    // What the level and tests read.
    int health() const { return _health; }
    int distance() const { return _distance; }
    int nextMilestone() const { return _distMoney; }
    int slot() const { return _nLevel; }
    bool barEmpty() const;
    const std::shared_ptr<pf::TextField>& distanceText() const { return _disText; }
    const std::shared_ptr<pf::TextField>& recordText() const { return _recordText; }
    const std::shared_ptr<pf::TextField>& purseText() const { return _moneyInf; }
    const std::shared_ptr<pf::Bitmap>& bar() const { return _zdorovImg; }
    const std::shared_ptr<pf::Sprite>& barFrame() const { return _polosaZd; }
    const std::shared_ptr<pf::Bitmap>& coin() const { return _coin; }

private:
    void init();
    void saveDistance();

    int _nLevel;
    int _health = FULL_HEALTH;
    double _coefDamage = 0;
    double _coefMoney = 0;
    int _distance = 0;
    int _distMoney = MILESTONE;
    bool _built = false;

    std::shared_ptr<pf::Sprite> _polosaZd;
    std::shared_ptr<pf::Bitmap> _zdorovImg;
    std::shared_ptr<pf::TextField> _disText;
    std::shared_ptr<pf::TextField> _recordText;
    std::shared_ptr<pf::TextField> _moneyInf;
    std::shared_ptr<pf::TextField> _deadText;
    std::shared_ptr<pf::Bitmap> _coin;
    pf::TextFormat _tFormat;
    pf::Subscription _stageSub;
};
