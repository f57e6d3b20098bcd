/*
 * Lays out a launch ramp with a boulder beyond its lip, a landing slab, and a row of boxes further
 * on. Its parameters start from those of Level13, while the course and box rule are its own. The
 * constructor registers a timer that steers the boulder through timerHandler(), then build() gets
 * the bodies made; refreshBox() applies boxRule() to the boxes.
 */
#include "levels/Level16.h"

#include "levels/Level13.h"
#include "platform/app/Random.h"
#include "platform/display/Bitmap.h"
#include "platform/physics/Material.h"

using pf::phys::Body;
using pf::phys::BodyType;
using pf::phys::Material;
using pf::phys::Shape;

LevelParams Level16::levelParams() {
    LevelParams p = Level13::levelParams();
    p.hudLevel = 16;
    p.width = WIDTH;
    p.finishOffset = 450;
    // Relies on Level13::levelParams() having filled in damage; without it this would dereference
    // an empty value.
    p.car.damage->fallLine = HEIGHT - 70;
    p.parallaxA = 420;
    p.parallaxK = 0.95;
    p.background = "Level16__Background1";
    return p;
}

BoxRule Level16::boxRule() {
    BoxRule r;
    // A fresh BoxRule comes with a knock band, which is cleared so that hits from 25000 go to
    // throwOnHit instead.
    r.knock.reset();
    r.breakAt = 90000;
    r.remains = {"BoxDesImg2", 14, 14};
    r.remainsW = 14;
    r.remainsH = 2;
    r.throwOnHit = BoxRule::ThrowOnHit{.at = 25000, .dx = 1400, .y = 150};
    return r;
}

Level16::Level16(int carNumber) : LevelTemplate(carNumber, levelParams()) {
    _steer = &levelTimer(1000, [this] { timerHandler(); });
    build();
}

void Level16::createWalls() {
    groundBody();
    wallBody();
    wallPicture();
    post(4000, 330, 16, 120);
    staticPlank(3200, 370, 550, -0.12, 12, 10, "Dsk1Img");  // launch ramp, lower plank
    staticPlank(3600, 300, 600, -0.3, 12, 10, "Dsk1Img");   // upper plank up to the lip
    staticPlank(6700, 330, 600, 0.24, 10, 8, "Dsk1Img");    // landing slab
    for (int i = 0; i < 16; ++i) worldPicture("Level16__Land")->setPosition(-200 + 1600 * i, HEIGHT - 62);
    finishMarker();
}

void Level16::createObjekts() {
    addChest({.kind = 2, .mass = 6, .gravMass = 12, .breakCoins = {{2, 0, 20}}}, 11000, 320);
    // An upright plank by the slab's high end that drops onto the road at the start.
    _dsk = Body::create(BodyType::Dynamic, 6645 + 60, 312 + 4);
    _dsk->addShape(Shape::box(120, 8));
    // A right angle is about 1.571 rad, so at 1.6 the plank leans slightly past upright and tips
    // over by itself.
    _dsk->setRotation(1.6);
    _dsk->setMass(14);
    _dsk->setGravMass(14);
    space()->add(_dsk);
    auto dskImg = worldPicture("Dsk2Img");
    dskImg->setWidth(120);
    dskImg->setHeight(12);
    follow(_dsk, dskImg);

    // Beyond the ramp's lip, 240 px above the road.
    _bigKam = boulder::make(worldPicture("BigKam1"), 4500, 150, space());
    follow(_bigKam.body, _bigKam.img);

    for (int i = 0; i < BOX_COUNT; ++i) {
        // The cast drops the fraction: a draw of 0.37 gives 53.7 and so 53. Body and picture share
        // s to stay the same size, and while draws stay below 1, s is at most 59 and fits the 60
        // px spacing.
        const int s = static_cast<int>(50 + pf::random() * 10);
        auto box = Body::create(BodyType::Dynamic, 8000 + 60 * i, 200);
        box->addShape(Shape::box(s, s, Material::wood()));
        box->setGravMass(5);
        box->setMass(3);
        auto img = std::make_shared<pf::Bitmap>("KorobkaImg");
        img->setWidth(s);
        img->setHeight(s);
        addLoose(box, img);
    }
}

void Level16::refreshBox() { runBoxRule(boxRule()); }
