#pragma once

#include <memory>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObject.h"
#include "platform/physics/Space.h"
#include "platform/time/Timer.h"

// A mine on the road of an endless level: kind 1, the boulder mine, adds up firm knocks until
// their sum passes its limit; kind 2, the land mine, goes off at the first hard press. A blast
// throws shrapnel (made at the first blast, reused after) and puts the mine further ahead.
// The level adds it to its world at the origin and only reads and moves its x; the mine harms
// the car through the physics alone.
class Mines : public pf::Sprite {
public:
    static constexpr double TIMER_MS = 200;
    static constexpr int BOULDER_FLOOR = 200;    // smaller readings are not added
    static constexpr int BOULDER_LIMIT = 2000;   // the sum blasts once over it
    static constexpr double LAND_MINE_PRESS = 1200;
    // The boulder mine's blasts grow with its shrapnel; past this the picture would only cost
    // drawing time.
    static constexpr double MAX_EXPLOSION_SCALE = 3;

    // The rules: a boulder mine adds a reading to its sum (answers whether it blasts), a land
    // mine blasts on one reading, the explosion's scale for a shrapnel mass.
    static bool boulderAdds(int& sum, double reading);
    static bool landMineBlasts(double reading);
    static double explosionScale(unsigned int num, double pieceMass);

    Mines(pf::phys::SpacePtr space, unsigned int num);
    ~Mines() override;

    int getPositionx() const;
    void setPositionx(int x);

    unsigned int kind() const { return _num; }
    const pf::phys::BodyPtr& body() const { return _mineBody; }
    const pf::BitmapPtr& picture() const { return _mineImg; }
    const std::vector<pf::phys::BodyPtr>& shrapnel() const { return _massOskol; }
    int damageSum() const { return _mDamage; }
    int blasts() const { return _blasts; }
    // The tint the mine picture carries after its blasts (boulder mine).
    double redTint() const { return _redTint; }
    const pf::BitmapPtr& lastExplosion() const { return _lastExplosion; }
    bool active() const { return _timer1 != nullptr; }

private:
    void enterFrameHandler();
    void timer1Handler();
    void mineDamage();
    void mine2Damage();
    void blast();
    void removeHandler();
    // The body's crush measure if the space stepped since the last reading, else nothing: a
    // reading counts once, and a paused level (no steps) sets nothing off.
    bool freshReading(double& crush);

    pf::phys::SpacePtr _space;
    unsigned int _num;
    pf::BitmapPtr _mineImg;
    pf::phys::BodyPtr _mineBody;
    std::unique_ptr<pf::Timer> _timer1;
    int _mDamage = 0;
    std::vector<pf::phys::BodyPtr> _massOskol;
    unsigned int _countOskol = 0;
    unsigned int _oskolTime = 0;
    int _blasts = 0;
    double _redTint = 0;
    long long _readStep = -1;
    pf::BitmapPtr _lastExplosion;
    pf::Subscription _frameSub, _removeSub;
};
