#pragma once

#include <memory>

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObject.h"
#include "platform/physics/Space.h"

// One road piece, built into the level's physics space: 1 ramp pair, 2 springboard,
// 3 garage with a swinging door, 4 bump with a speed sign before it, 5 snowdrift.
// The level adds it to its world at (0, 0), so the pictures stand at world positions,
// and moves it along x with setTrampX.
class NapeTramplins : public pf::Sprite {
public:
    NapeTramplins(pf::phys::SpacePtr space, unsigned int numT);

    // Puts the first body's centre at x; nothing moves in y.
    void setTrampX(int x);
    // The first body's x, truncated.
    int getTrampX() const;

    unsigned int kind() const { return _numT; }
    const pf::phys::BodyPtr& firstBody() const { return _barrier0; }
    const pf::phys::BodyPtr& secondBody() const { return _barrier2; }
    const pf::phys::BodyPtr& door() const { return _dsk0; }
    const pf::BitmapPtr& mainPicture() const { return _barierImg; }
    const pf::BitmapPtr& garagePicture() const { return _garageImg; }
    const pf::BitmapPtr& signPicture() const { return _znakImg; }
    const pf::BitmapPtr& doorPicture() const { return _dsk0Img; }

private:
    // A kinematic box w x h centred at (x, y), turned by r.
    pf::phys::BodyPtr plank(double x, double y, double w, double h, double r);
    // A picture centred on a body, with the body's turn.
    pf::BitmapPtr bodyPicture(const char* name, const pf::phys::BodyPtr& b, double w, double h);
    void placeOn(const pf::BitmapPtr& img, const pf::phys::BodyPtr& b);
    void buildRamps();
    void buildSpringboard();
    void buildGarage();
    void buildBump();
    void buildSnowdrift();
    void doorEFHandler();

    pf::phys::SpacePtr _space;
    unsigned int _numT;
    pf::phys::BodyPtr _barrier0, _barrier2, _dsk0;
    pf::phys::JointPtr _hinge;
    pf::BitmapPtr _barierImg, _dsk0Img, _dskImg2, _znakImg, _garageImg;
    pf::Subscription _doorSub;
};
