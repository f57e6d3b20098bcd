/*
 * Builds a village course with a spinning mill rotor and a row of steel stones of random height.
 * The rotor is a free body that stays up only because it has no gravity mass; afterFinishTest
 * watches its position and gives it weight once it has been pushed aside.
 */
#include "levels/Level3.h"

#include "platform/app/Random.h"

using pf::phys::Body;
using pf::phys::BodyType;
using pf::phys::Material;
using pf::phys::Shape;

LevelParams Level3::levelParams() {
    return {.hudLevel = 3,
            .width = WIDTH,
            .groundThickness = 10,
            .car = {.wheelJointFrequency = 8,
                    .damage = damage::DamageParams{.fallLine = HEIGHT - 74}},
            .parallaxK = 0.86,
            .treeK2 = 0.2,
            .background = "Level3__Background1"};
}

Level3::Level3(int carNumber) : LevelTemplate(carNumber, levelParams()) { build(); }

void Level3::createWalls() {
    groundBody();

    // Village trees, a little darker and greener than drawn.
    auto trees = worldAdd(std::make_shared<pf::Sprite>());
    const pf::ColorMatrixFilter shade{{0.8, 0, 0, 0, 0, 0, 0.7, 0, 0, 0, 0, 0, 0.8, 0, 0, 0, 0, 0, 1, 0}};
    for (int i = 0; i < 3; ++i) {
        auto tree = trees->addChild(std::make_shared<pf::Bitmap>("Tree3Img"));
        // The square widens the gaps: the trees stand at 1800, 2200 and 3400.
        tree->setPosition(1800 + 400 * i * i, 290);
        tree->setFilters({shade});
    }
    auto big = trees->addChild(std::make_shared<pf::Bitmap>("Tree2Img"));
    big->setPosition(120, 226);
    big->setFilters({shade});
    setTrees(trees);

    worldPicture("MelnOsnImg")->setPosition(1200, 264);
    groundStrip("Level3__Land");
    wallBody();
    wallPicture();
    finishMarker();
}

void Level3::createObjekts() {
    _millImg = worldPicture("MelnVertImg");
    Material millWood = Material::wood();
    // High friction lets the turning rim drag along whatever touches it.
    millWood.dynamicFriction = 8;
    _mill = Body::create(BodyType::Dynamic, 1200, 170);
    _mill->addShape(Shape::circle(_millImg->width() / 2, millWood));
    _mill->setMass(50);
    _mill->setGravMass(0);  // it hangs in the air over its base
    // afterFinishTest relies on this spin being negative; with a positive one the rotor would
    // never be given weight.
    _mill->setAngularVelocity(-6);
    space()->add(_mill);
    follow(_mill, _millImg);

    // Car 1 meets lower stones than the others.
    const bool starter = numAvto() == 1;
    for (int i = 0; i < BOX_COUNT; ++i) {
        const double r = pf::random();
        // Height grows with the index: stone 0 is 5 px high for every car, while stone 10 can
        // reach 14 for car 1 and 24 for the others.
        const int h = static_cast<int>(starter ? i * r + 5 : i * r * 2 + 5);
        const double x = 2000 + 300 * i + 300 * pf::random();
        auto stone = Body::create(BodyType::Dynamic, x, 350);
        stone->addShape(Shape::box(24 + i, h, Material::steel()));
        stone->setMass(2);
        stone->setGravMass(4);
        auto img = std::make_shared<pf::Bitmap>("Kam1Img");
        img->setWidth(30 + i);
        img->setHeight(h);
        // Mirrors every other stone by negating the scale, so it comes after the width has been
        // set.
        if (i % 2 == 1) img->setScaleX(-img->scaleX());
        addLoose(stone, img);
    }
}

void Level3::afterFinishTest() {
    // Knocked off its spot, the rotor falls, and its spin winds down.
    if (!_mill) return;
    const double x = _mill->x();
    // One pixel either way counts as knocked off. Each call then takes 0.04 off the spin, so -6
    // needs about 150 calls to run out if nothing else touches the rotor; after that the branch
    // stops and the gravity mass stays at 40.
    if (_mill->angularVelocity() < 0 && (x > 1201 || x < 1199)) {
        _mill->setGravMass(40);
        _mill->setAngularVelocity(_mill->angularVelocity() + 0.04);
    }
}
