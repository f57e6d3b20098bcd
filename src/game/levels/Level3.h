#pragma once

#include "levels/LevelTemplate.h"

// "Деревня": a village course with a floating windmill rotor, ten stones on the road and
// the damage model.
class Level3 : public LevelTemplate {
public:
    static constexpr int WIDTH = 6000;
    static constexpr double BOX_COUNT = 10;

    explicit Level3(int carNumber);
    static LevelParams levelParams();

    const pf::phys::BodyPtr& mill() const { return _mill; }
    const pf::BitmapPtr& millImg() const { return _millImg; }

protected:
    void createWalls() override;
    void createObjekts() override;
    void afterFinishTest() override;

private:
    pf::phys::BodyPtr _mill;
    pf::BitmapPtr _millImg;
};
