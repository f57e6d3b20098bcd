/*
 * Builds a flat course with a ramp, a hump, chests and stacked boxes. createWalls() lays the fixed
 * parts and the scrolled scenery before the car is made; createObjekts() then adds what can be
 * knocked about.
 */
#include "levels/Level9.h"

#include "platform/physics/Body.h"

using pf::phys::Body;
using pf::phys::BodyType;
using pf::phys::Material;
using pf::phys::Shape;

LevelParams Level9::levelParams() {
    drive::DriveLawParams law = drive::FRAME_LAW;
    law.brakeLimit = -20;
    law.brakeSound = true;
    return {.hudLevel = 9,
            .width = WIDTH,
            .finishOffset = 450,
            .car = {.driveLaw = law},
            .parallaxA = 400,
            .parallaxK = 0.95,
            .background = "Level9__Background1"};
}

Level9::Level9(int carNumber) : LevelTemplate(carNumber, levelParams()) { build(); }

namespace {
// A post's static body, a box w x h whose top-left corner is (x, y).
void postBody(const pf::phys::SpacePtr& space, double x, double y, double w, double h) {
    auto post = Body::create(BodyType::Static);
    post->addShape(Shape::rect(x, y, w, h));
    space->add(post);
}
}  // namespace

void Level9::createWalls() {
    groundBody();
    wallBody();
    auto house = worldPicture("Level9__House");
    house->setY(14);
    parallax(house, {.a = -100, .k = 0.5});
    wallPicture();

    auto trees = worldAdd(std::make_shared<pf::Sprite>());
    // The square term widens the gaps from 450 to 950: the trees stand at 1400, 1850, 2400 and so
    // on to 5600.
    for (int i = 0; i < 7; ++i) trees->addChild(std::make_shared<pf::Bitmap>("Tree4Img"))->setPosition(1400 + 400 * i + 50 * i * i, 320);
    trees->addChild(std::make_shared<pf::Bitmap>("Tree2Img"))->setPosition(120, 226);
    parallax(trees, {.k = 0.3});

    for (int i = 0; i < 11; ++i) worldPicture("Level9__Land")->setPosition(-200 + 1600 * i, 390);

    // The jump ramp, then the hump: a short steep up-plank and a long down-plank.
    staticPlank(9000, 306, 600, -0.3);
    // Planks turn about their centres. The high end of this one lies at 11300 - 297 = 11003 and
    // that of the next at 10860 + 143 = 11003, so the two meet above the post.
    staticPlank(11000, 350, 600, 0.14);
    staticPlank(10710, 348, 300, -0.3);
    postBody(space(), 9585, 320, 2, 150);
    post(9585, 305, 20, 174);
    postBody(space(), 11000, 350, 2, 86);
    post(11000, 350, 20, 90);
    finishMarker();
}

void Level9::createObjekts() {
    for (int i = 0; i < CHEST_COUNT; ++i) addChest(CHEST, 6500 + 70 * i, 150);
    // Three columns of five: two side by side at 1800, one at 3660.
    for (int i = 0; i < BOX_COUNT; ++i) {
        const int a = i <= 4 ? 0 : 1, b = i <= 9 ? 1 : 2;
        // Taking off 250 * a * b starts each column at the same height: i = 4 gives y 370, i = 5
        // gives 420 - 250 = 170 and i = 10 gives 670 - 500 = 170.
        auto box = Body::create(BodyType::Dynamic, 1800 * b + 60 * a, 170 + 50 * i - 250 * a * b);
        box->addShape(Shape::box(50, 50, Material::wood()));
        box->setMass(3);
        box->setGravMass(5);
        auto img = std::make_shared<pf::Bitmap>("KorobkaImg");
        img->setWidth(50);
        img->setHeight(50);
        addLoose(box, img);
    }
}
