// Checks the car pictures against the car catalogue: every named picture exists, wheels are round and
// centred, car parts and option buttons are centred on their reference point, the car stands on its
// wheels, and the files use only what the game's SVG loader draws.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kImages = fs::path(DROVETTA_SOURCE_DIR) / "assets" / "images";

struct Svg {
    bool ok = false;
    // ox and oy stay 0 when the picture gives no origin, so look at hasOrigin before using them.
    double w = 0, h = 0, ox = 0, oy = 0;
    bool hasOrigin = false;
    std::string viewBox;
    pugi::xml_document doc;
};

// Fills the caller's object because an xml_document cannot be copied. It fails on a missing or
// malformed file, on a root other than svg, and on a width or height that is absent or not
// positive.
bool load(const std::string& name, Svg& s) {
    if (!s.doc.load_file((kImages / (name + ".svg")).c_str())) return false;
    pugi::xml_node root = s.doc.child("svg");
    if (!root) return false;
    s.w = root.attribute("width").as_double();
    s.h = root.attribute("height").as_double();
    // Both attributes are needed; one alone counts as no origin.
    s.hasOrigin = root.attribute("data-ox") && root.attribute("data-oy");
    s.ox = root.attribute("data-ox").as_double();
    s.oy = root.attribute("data-oy").as_double();
    s.viewBox = root.attribute("viewBox").as_string();
    s.ok = s.w > 0 && s.h > 0;
    return s.ok;
}

// One look of a car: a base row or a stage row that changes pictures, anchors or wheel scales.
struct Look {
    int car;
    const char *carcase, *wheel1, *wheel2;
    // Wheel centres measured from the centre of the carcase, x growing toward the front and y
    // downward, followed by the scale of each wheel.
    double a1x, a1y, a2x, a2y, s1, s2;
    const char* driver;  // nullptr: no driver figure
};

// A car has one row for each look, and rows may repeat the same pictures with other anchors or
// scales. The picture tests draw their names from here, so a picture missing from the table goes
// unchecked unless it is a button.
const std::vector<Look> kLooks = {
    {1, "carcase01_3", "wheel2_1", "wheel2_2", 64, 24, -72, 24, 1, 1, "DriverCar1"},
    {2, "carcase02", "wheel02_1", "wheel02_2", 116, 46, -106, 44, 1, 1, nullptr},
    {3, "carcase03", "wheel03_00", "wheel03_00", 74, 30, -56, 30, 1, 1, nullptr},
    {3, "carcase03_1", "wheel03_1", "wheel03_2", 74, 30, -56, 30, 1, 1, nullptr},
    {4, "carcase4", "wheel4_1", "wheel4_2", 55, 16, -60, 16, 1, 1, "Driver"},
    {5, "carcase2", "koleso", "koleso2", 30, 30, -24, 30, 1, 1, nullptr},
    {5, "carcase2", "koleso", "koleso2", 34, 30, -28, 30, 1.1, 1.1, nullptr},
    {6, "carcase6_1", "wheel6_1", "wheel6_1", 85, 34, -59, 36, 1, 1, nullptr},
    {6, "carcase6_2", "wheel6_2", "wheel6_2", 85, 34, -59, 36, 1, 1, nullptr},
    {7, "carcase7_1", "wheel7_1", "wheel7_2", 128, 92, -139, 90, 1, 1, nullptr},
    {7, "carcase7_1", "wheel7_1", "wheel7_2", 128, 92, -139, 90, 0.9, 1, nullptr},
    {7, "carcase7_2", "wheel7_1", "wheel7_2", 116, 88, -148, 88, 1.02, 1, nullptr},
    {8, "carcase8", "wheel8", "wheel8", 65, 18, -63, 18, 1, 1, nullptr},
    {8, "carcase8", "wheel8", "wheel8", 65, 18, -63, 18, 1.02, 1, nullptr},
    {9, "carcase9", "wheel9_1", "wheel9_1", 50, 18, -32, 18, 0.7, 0.7, "driver9"},
    {10, "carcase10_2", "wheel10_1", "wheel10_2", 65, 26, -70, 20, 0.7, 0.7, nullptr},
    {11, "carcase11", "wheel11_1", "wheel11_1", 110, 52, -100, 58, 1, 1, "driver3"},
    {12, "carcase12", "wheel12_1", "wheel12_1", 55, 11, -76, 11, 1.05, 1.05, "DriverCar12"},
    {13, "carcase13_1", "wheel13_1", "wheel13_1", 104, 60, -100, 60, 1, 1, "DriverCar13_1"},
    {13, "carcase13_1", "wheel13_1", "wheel13_1", 104, 60, -100, 60, 1.1, 1.1, "DriverCar13_1"},
    {14, "carcase14_1", "wheel14_1", "wheel14_2", 114, 60, -114, 62, 1, 1, nullptr},
    {15, "carcase15", "wheel15_1", "wheel15_1", 87, 25, -60, 25, 1, 1, "DriverCar15"},
    {16, "carcase16", "wheel16_1", "wheel16_1", 116, 42, -85, 42, 1, 1, nullptr},
    {17, "carcase17_2", "wheel17_1", "wheel17_1", 88, 52, -53, 56, 1.1, 1.1, "driver17_1"},
    {17, "carcase17_2", "wheel17_1", "wheel17_1", 90, 48, -55, 40, 1.2, 1.8, "driver17_1"},
    {18, "carcase18", "wheel18_1", "wheel18_1", 65, 26, -68, 26, 1, 1, nullptr},
    {19, "carcase19", "wheel19_1", "wheel19_1", 54, 8, -76, 8, 1, 1, nullptr},
};

const std::vector<std::string> kOptionButtons = {"JumpImg", "FlyImg", "NitrousImg", "TuningImg"};

std::vector<std::string> shopButtons() {
    std::vector<std::string> v;
    // Two names break the pattern: number 2 uses Car02Btn, while Car2Btn belongs to number 5.
    // There is therefore no Car5Btn in the list.
    for (int n = 1; n <= 19; ++n) v.push_back(n == 2 ? "Car02Btn" : n == 5 ? "Car2Btn" : "Car" + std::to_string(n) + "Btn");
    return v;
}

// A set, because looks share wheels, bodies and drivers, and each file then needs checking just
// once.
std::set<std::string> allCarPictures() {
    std::set<std::string> s(kOptionButtons.begin(), kOptionButtons.end());
    for (const auto& l : kLooks) {
        s.insert({l.carcase, l.wheel1, l.wheel2});
        // A std::string cannot be built from a null pointer, so looks without a driver must be
        // skipped.
        if (l.driver) s.insert(l.driver);
    }
    for (const auto& b : shopButtons()) s.insert(b);
    return s;
}

// Writes a number as the viewBox text has it. std::to_string gives six decimals, so 50 arrives as
// "50.000000", loses its zeros to become "50." and then its point. Zeros before the point survive
// because trimming stops there; 12.5 stays "12.5".
std::string fmt(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

TEST(CarArt, EveryPictureParsesWithMatchingViewBox) {
    for (const auto& name : allCarPictures()) {
        Svg s;
        ASSERT_TRUE(load(name, s)) << name;
        // Compared as text, so spacing and number format count too: a 120 by 60 picture must say
        // exactly "0 0 120 60".
        EXPECT_EQ(s.viewBox, "0 0 " + fmt(s.w) + " " + fmt(s.h)) << name;
    }
}

TEST(CarArt, OriginsWhereThePicturesArePlaced) {
    // Option buttons belong with the car parts here because both are placed by their centre; shop
    // buttons follow the opposite rule below.
    std::set<std::string> centred(kOptionButtons.begin(), kOptionButtons.end());
    for (const auto& l : kLooks) {
        centred.insert({l.carcase, l.wheel1, l.wheel2});
        if (l.driver) centred.insert(l.driver);
    }
    for (const auto& name : centred) {
        Svg s;
        ASSERT_TRUE(load(name, s)) << name;
        ASSERT_TRUE(s.hasOrigin) << name << " follows a body or is placed by its centre";
        // The origin must be half the size: a picture 120 wide needs data-ox 60. Resizing a
        // picture means updating its origin as well.
        EXPECT_DOUBLE_EQ(s.ox, s.w / 2) << name;
        EXPECT_DOUBLE_EQ(s.oy, s.h / 2) << name;
    }
    // Shop buttons are laid out from their left edge, and the ownership marks assume one width.
    Svg first;
    ASSERT_TRUE(load("Car1Btn", first));
    for (const auto& name : shopButtons()) {
        Svg s;
        ASSERT_TRUE(load(name, s)) << name;
        // Even a correct centre origin fails here, since these buttons are positioned by their
        // left edge.
        EXPECT_FALSE(s.hasOrigin) << name;
        EXPECT_EQ(s.w, first.w) << name;
    }
}

TEST(CarArt, WheelsAreRound) {
    for (const auto& l : kLooks)
        for (const char* w : {l.wheel1, l.wheel2}) {
            Svg s;
            ASSERT_TRUE(load(w, s)) << w;
            // Compares only the picture's width and height, which must be equal. The standing test
            // below relies on it when it takes half the width as the wheel's radius.
            EXPECT_EQ(s.w, s.h) << w;
        }
}

TEST(CarArt, CarcaseStandsOnItsWheels) {
    for (const auto& l : kLooks) {
        Svg c, w1, w2;
        ASSERT_TRUE(load(l.carcase, c) && load(l.wheel1, w1) && load(l.wheel2, w2)) << l.carcase;
        // The lowest point either wheel reaches, with y growing downward. A wheel 40 wide at scale
        // 1 on an anchor at y 24 reaches 24 + 20 = 44, and the larger of the two results counts as
        // the ground.
        double ground = std::max(l.a1y + w1.w * l.s1 / 2, l.a2y + w2.w * l.s2 / 2);
        SCOPED_TRACE("car " + std::to_string(l.car) + " " + l.carcase);
        // c.h / 2 is the carcase's bottom edge, as anchors are measured from its centre. Touching
        // the ground line already fails.
        EXPECT_LT(c.h / 2, ground) << "carcase reaches below its wheels";
        // Wheel joints sit on the carcase, the wheel tops under its outline.
        for (auto [ax, ay, r] : {std::tuple{l.a1x, l.a1y, w1.w * l.s1 / 2}, std::tuple{l.a2x, l.a2y, w2.w * l.s2 / 2}}) {
            // The joint must lie between the left and right edges of the carcase picture.
            EXPECT_LT(std::abs(ax), c.w / 2);
            // The top of the wheel must be higher than the carcase's bottom edge, so that the two
            // overlap and no gap shows between them.
            EXPECT_LT(ay - r, c.h / 2);
        }
        // Wheel 1 is the front one, so swapping the two anchors in a row fails here.
        EXPECT_GT(l.a1x, l.a2x) << "front wheel ahead of the rear wheel";
    }
}

TEST(CarArt, OnlyWhatTheLoaderDraws) {
    const std::set<std::string> banned = {"text", "use", "filter", "mask", "clipPath", "style", "image", "pattern"};
    const char* coords[] = {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"};
    for (const auto& name : allCarPictures()) {
        Svg s;
        ASSERT_TRUE(load(name, s)) << name;
        // A std::function taken by reference, so that the lambda can call itself for nested
        // elements.
        std::function<void(pugi::xml_node)> walk = [&](pugi::xml_node n) {
            for (pugi::xml_node c : n.children()) {
                // Text and comment nodes have no tag to check.
                if (c.type() != pugi::node_element) continue;
                std::string tag = c.name();
                EXPECT_EQ(banned.count(tag), 0u) << name << ": <" << tag << ">";
                // Bounding-box gradient coordinates count only as percentages in the loader.
                if ((tag == "linearGradient" || tag == "radialGradient") &&
                    std::strcmp(c.attribute("gradientUnits").as_string(), "userSpaceOnUse") != 0)
                    for (const char* a : coords)
                        if (pugi::xml_attribute v = c.attribute(a)) {
                            // Also reached when gradientUnits is missing, because as_string() then
                            // gives an empty text and bounding-box units are the SVG default. So
                            // x1="50%" passes and x1="0.5" fails, while a coordinate left out is
                            // not checked.
                            std::string t = v.as_string();
                            EXPECT_TRUE(!t.empty() && t.back() == '%') << name << ": " << tag << " " << a << "=" << t;
                        }
                // Goes down into groups and definitions, so a banned element is found at any
                // depth.
                walk(c);
            }
        };
        // Starts with the children of the root; the svg element itself is not tested against the
        // list.
        walk(s.doc.child("svg"));
    }
}
