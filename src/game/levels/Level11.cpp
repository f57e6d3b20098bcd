/*
 * Lays out a level of loose boxes, brick bumps and a roadside tuning zone on top of LevelTemplate.
 * The constructor hands the static levelParams() to the base, creates the zone and then calls
 * build(). createWalls() sets up the fixed scenery and createObjekts() the bodies that move.
 * During play refreshBox() applies boxRule() to the boxes, and zoneTests() restarts the level when
 * the zone asks for it.
 */
#include "levels/Level11.h"

#include "levels/CourseRow.h"
#include "platform/display/Bitmap.h"
#include "platform/physics/Material.h"

using pf::phys::Body;
using pf::phys::BodyType;
using pf::phys::Material;
using pf::phys::Shape;

LevelParams Level11::levelParams() {
    return {.hudLevel = 11,
            .width = WIDTH,
            .car = {.driveLaw = course_row::softBrakeLaw(-23)},
            .treeK2 = 0.3,
            .treeB2 = 300,
            .background = "Level11__Background1"};
}

BoxRule Level11::boxRule() {
    BoxRule r;
    // The two bands meet at 40000: a reading of 30000 knocks a box, one of 45000 breaks it, so
    // change both limits together.
    r.knock = BoxRule::Knock{.above = 21000, .below = 40000};
    r.breakAt = 40000;
    r.burst = {"BoxDesImg", 80, 80};
    r.remains = {"BoxDesImg2", 10, 80};
    return r;
}

Level11::Level11(int carNumber) : LevelTemplate(carNumber, levelParams()) {
    _zone = std::make_unique<TuningZone>(ZONE, *this);
    // Called here and not in the base constructor, where virtual calls would not reach this
    // class's overrides.
    build();
}

void Level11::createWalls() {
    groundBody();
    wallBody();
    wallPicture();
    auto trees = worldPicture("Tee1Img");
    trees->setScale(0.8);
    trees->setY(260);
    setTrees(trees);
    auto garage = worldPicture("Tun2Img");
    garage->setY(290);
    parallax(garage, {.a = -4000, .k = 0.4});
    post(3190, 365, 20, 50);
    staticPlank(3000, 358, 200, -0.32, 24, 16, "Dsk1Img");
    staticPlank(3186, 358, 600, 0.1, 24, 16, "DskImg");
    for (int i = 0; i < BUMP_COUNT; ++i) {
        auto brick = worldPicture("KirpImg");
        brick->setPosition(9000 + 1000 * i, 382);
        auto bump = Body::create(BodyType::Static);
        bump->addShape(Shape::rect(brick->x() - brick->width() / 2, 376, brick->width(), brick->height()));
        space()->add(bump);
    }
    worldAdd(course_row::pictures("Level11__Land", LAND_COUNT, -200, 1600, HEIGHT - 62));
    finishMarker(360);
}

void Level11::createObjekts() {
    addChest(CHEST, CHEST_X, CHEST_Y);
    // The loose plank leans over the chest from just above the road.
    auto dsk = Body::create(BodyType::Dynamic, 13420 + 200, 310 + 2.5);
    dsk->addShape(Shape::box(400, 5));
    // At 0.3 rad the right end of the 400 px plank sits near x 13811, y 253, just over the chest
    // at 13800, so the two have to be moved together.
    dsk->setRotation(-0.3);
    dsk->setMass(5);
    dsk->setGravMass(5);
    space()->add(dsk);
    auto dskImg = worldPicture("Dsk2Img");
    dskImg->setWidth(400);
    dskImg->setHeight(12);
    follow(dsk, dskImg);

    int c = 0;
    for (int i = 0; i < BOX_COUNT; ++i) {
        auto box = Body::create(BodyType::Dynamic, 6000 + 80 * c, 200 + 70 * i - 200 * c);
        box->addShape(Shape::box(80, 80, Material::wood()));
        box->setGravMass(10);
        box->setMass(15);
        auto img = std::make_shared<pf::Bitmap>("KorobkaImg");
        img->setWidth(80);
        img->setHeight(80);
        addLoose(box, img);
        // Starts a new stack after three boxes. The -200 * c offsets the growing i, so the stacks
        // begin at y 200, 210 and 220.
        if (i == 2 || i == 5) ++c;
    }
}

void Level11::zoneTests() {
    CarRig* rig = car();
    if (!rig) return;
    if (_zone->test(*rig->avto(), rig->wheel1Img()->x(), rig->wheel2Img()->y()) == TuningZone::Outcome::Restart)
        restartLevel();
}
