/*
 * Builds a short course with a ridge and loose objects, and keeps one cloud drifting near the car.
 * The pictures and static pieces come from the template's helpers, while the boxes and barrels are
 * made here as bodies paired with pictures and handed over through addLoose.
 */
#include "levels/Level1.h"

#include "platform/app/Random.h"

using pf::phys::Body;
using pf::phys::BodyType;
using pf::phys::Material;
using pf::phys::Shape;

LevelParams Level1::levelParams() {
    return {.hudLevel = 1,
            .width = WIDTH,
            .car = {.driverStartX = 200, .driverBoxDivisor = 1.4, .driveLaw = drive::TIMER_LAW},
            .treeK2 = 0.1,
            .treeB2 = 2000,
            .driveTick = true,
            .hudLast = true,
            .background = "Level1__Background1"};
}

// build is called here because virtual calls made in the base constructor would not yet reach this
// class's overrides.
Level1::Level1(int carNumber) : LevelTemplate(carNumber, levelParams()) { build(); }

void Level1::createWalls() {
    groundBody();
    wallBody();

    _cloud = worldPicture("Level1__Cloud");
    _cloud->setScale(0.6);
    _cloud->setX(pf::random() * 500);
    _cloud->setY(pf::random() * 100);

    auto tree = worldPicture("Tee1Img");
    tree->setScale(0.8);
    tree->setY(260);
    setTrees(tree);

    groundStrip("Level1__Land1");
    wallPicture();

    // The ridge: up to about (1000, 318) and down again.
    staticPlank(400, 358, 600, -0.14);
    staticPlank(1000, 358, 600, 0.14);
    post(1000, 358, 20, 90);
    finishMarker();
}

void Level1::createObjekts() {
    for (int i = 0; i < BOX_COUNT; ++i) {
        // The first box has i = 0, so it starts at x 3200 whatever the draw. For the second, a
        // draw of 0.5 gives 3000.
        const double x = WIDTH - 400 * i * pf::random();
        const double y = 450 - 300 * pf::random();
        auto box = Body::create(BodyType::Dynamic, x, y);
        box->addShape(Shape::box(50, 50, Material::wood()));
        box->setMass(1.5);
        box->setGravMass(2);
        auto img = std::make_shared<pf::Bitmap>("KorobkaImg");
        img->setWidth(50);
        img->setHeight(50);
        addLoose(box, img);
    }
    for (int i = BOX_COUNT; i < BOX_COUNT + BARREL_COUNT; ++i) {
        // The index carries on from the boxes, so the barrels use 2 and 3: draws of 0.5 put them
        // at x 1250 and 1275.
        const double x = 1200 + 50 * i * pf::random();
        const double y = 250 - 100 * pf::random();
        auto barrel = Body::create(BodyType::Dynamic, x, y);
        barrel->addShape(Shape::circle(25, Material::wood()));
        barrel->setMass(1);
        barrel->setGravMass(2);
        auto img = std::make_shared<pf::Bitmap>("BochkaImg");
        img->setWidth(50);
        img->setHeight(50);
        addLoose(barrel, img);
    }
}

void Level1::tickWork() {
    _cloud->setX(_cloud->x() + 1);
    const double cx = carcaseImg()->x();
    // A cloud more than 500 behind the car is put back at least 1200 ahead of it at a new height.
    // With the car at 2000, that happens once the cloud's x is under 1500, and it returns at 3200
    // or beyond.
    if (_cloud->x() < cx - 500) {
        _cloud->setY(pf::random() * 80);
        _cloud->setX(cx + 1200 + pf::random() * 1000);
    }
}
