/*
 * Resolves a car number and a stage character into one complete car description by laying a stage
 * row over a base row. The base table holds a full set for each car, while a stage row restates
 * the drive values and names only the pictures, anchors and scales that differ. The stage
 * character becomes a digit, the stage rule turns that into a row or none, and resolve() merges
 * the two. The final-stage table, the single-upgrade rule and the rows must agree, or a stage
 * falls back to the base values.
 */
#include "AvtoCatalogue.h"

#include <vector>

namespace avto_catalogue {
namespace {

// The table below fills this by position, so a member moved or inserted here shifts the values of
// every car.
struct Base {
    const char *carcase, *wheel1, *wheel2;
    Vec a1, a2;
    double wheelScale;
    const char* driver;  // nullptr: none
    Vec driverAnchor;
    double driverScale;
    double s1, s2, mass, friction;
    const char* sound;
    int period;
    bool jump;
    double flyY;
};

// Index = car - 1.
const Base kBase[COUNT_CARS] = {
    {"carcase01_3", "wheel2_1", "wheel2_2", {64, 24}, {-72, 24}, 1, "DriverCar1", {-11, -41}, 1, 0, 2, 14, 0.05, "SoundEngineOld", 8, false, 0},
    {"carcase02", "wheel02_1", "wheel02_2", {116, 46}, {-106, 44}, 1, nullptr, {}, 1, 0.2, 4, 50, 0.2, "SoundCar02", 6, false, 0},
    {"carcase03", "wheel03_00", "wheel03_00", {74, 30}, {-56, 30}, 1, nullptr, {}, 1, 0.8, 10, 20, 0.2, "SoundCar3", 4, false, 0},
    {"carcase4", "wheel4_1", "wheel4_2", {55, 16}, {-60, 16}, 1, "Driver", {-22, -16}, 1, 1, 25, 10, 1.4, "SoundCar4_3", 8, false, 0},
    {"carcase2", "koleso", "koleso2", {30, 30}, {-24, 30}, 1, nullptr, {}, 1, 4, 4, 14, 0.5, "engine.mp3", 4, true, FLY_Y_HIGH},
    {"carcase6_1", "wheel6_1", "wheel6_1", {85, 34}, {-59, 36}, 1, nullptr, {}, 1, 1.6, 20, 28, 0.5, "SoundCar6_2", 3, false, 0},
    {"carcase7_1", "wheel7_1", "wheel7_2", {128, 92}, {-139, 90}, 1, nullptr, {}, 1, 0.4, 15, 180, 0.4, "SoundCar7", 3, false, 0},
    {"carcase8", "wheel8", "wheel8", {65, 18}, {-63, 18}, 1, nullptr, {}, 1, 1.5, 25, 18, 1.5, "SoundCar8_2", 3, false, 0},
    {"carcase9", "wheel9_1", "wheel9_1", {50, 18}, {-32, 18}, 0.7, "driver9", {-5, -35}, 0.7, 2, 7, 12, 0.2, "SoundCar9", 4, false, FLY_Y_LOW},
    {"carcase10_2", "wheel10_1", "wheel10_2", {65, 26}, {-70, 20}, 0.7, nullptr, {}, 1, 5, 27, 20, 2, "SoundCar10", 6, false, 0},
    {"carcase11", "wheel11_1", "wheel11_1", {110, 52}, {-100, 58}, 1, "driver3", {24, -50}, 1, 1, 1.8, 150, 1, "SoundCar11", 6, false, 0},
    {"carcase12", "wheel12_1", "wheel12_1", {55, 11}, {-76, 11}, 1.05, "DriverCar12", {4, -6}, 1, 1.4, 40, 7, 10, "SoundCar12_2", 2, false, 0},
    {"carcase13_1", "wheel13_1", "wheel13_1", {104, 60}, {-100, 60}, 1, "DriverCar13_1", {0, -10}, 1, 0.6, 2, 24, 1, "SoundCar13_2", 4, false, 0},
    {"carcase14_1", "wheel14_1", "wheel14_2", {114, 60}, {-114, 62}, 1, nullptr, {}, 1, 0.8, 15, 40, 0.5, "SoundCar14", 5, false, 0},
    {"carcase15", "wheel15_1", "wheel15_1", {87, 25}, {-60, 25}, 1, "DriverCar15", {22, -13}, 1, 1, 30, 26, 1, "SoundCar15_1", 5, false, 0},
    {"carcase16", "wheel16_1", "wheel16_1", {116, 42}, {-85, 42}, 1, nullptr, {}, 1, 2, 9, 120, 1, "SoundCar16", 3, false, 0},
    {"carcase17_2", "wheel17_1", "wheel17_1", {88, 52}, {-53, 56}, 1.1, "driver17_1", {4, -32}, 1, 3, 6, 30, 10, "engine.mp3", 4, false, 0},
    {"carcase18", "wheel18_1", "wheel18_1", {65, 26}, {-68, 26}, 1, nullptr, {}, 1, 26, 4, 21, 4, "SoundCar10", 5, false, 0},
    {"carcase19", "wheel19_1", "wheel19_1", {54, 8}, {-76, 8}, 1, nullptr, {}, 1, 2, 6, 48, 2, "SoundCar19_2", 8, false, 0},
};

// Rows are filled by position up to wheel2, and the later members are set by name or left at their
// defaults. The four drive values are absolute, not increments on the base or on the previous
// stage.
struct Row {
    int car;
    int stage;  // 0: every stage but the upgraded one (single-upgrade cars)
    double s1, s2, mass, friction;
    const char* carcase = nullptr;  // nullptr: keep the base picture
    const char* wheel1 = nullptr;
    const char* wheel2 = nullptr;
    // This flag alone decides whether a1 and a2 are used; setting them without it has no effect.
    // When it is set, both anchors are replaced, so both must be given.
    bool anchors = false;
    Vec a1{}, a2{};
    double scale1 = 0, scale2 = 0;  // 0: keep the base scale
    bool tuning = false;
    int nitro = 0;
    bool fly = false;
    bool jump = false;
};

// Works on its own copy, so a row written in place can be passed through and comes back with the
// tuning button switched on.
Row tune(Row r) {
    r.tuning = true;
    return r;
}

// The list is built on the first call and then stays unchanged until the program ends, which is
// why findRow can hand out pointers into it.
const std::vector<Row>& rows() {
    static const std::vector<Row> r = [] {
        std::vector<Row> v;
        auto add = [&v](Row row) { v.push_back(row); };
        // car 1
        add({1, 2, 0, 3, 14, 0.05});
        add(tune({1, 0, 0, 2, 14, 0.05}));
        // car 2
        add(tune({2, 1, 0.2, 4, 50, 0.2}));
        add(tune({2, 2, 0.4, 5, 50, 0.2}));
        add({2, 3, 2.5, 2.5, 50, 0.2});
        // car 3: the upgrade also changes its looks
        add({3, 2, 1, 16, 20, 0.4, "carcase03_1", "wheel03_1", "wheel03_2"});
        add(tune({3, 0, 0.8, 10, 20, 0.2}));
        // car 4
        add({4, 2, 2, 15, 10, 1.4});
        add(tune({4, 0, 1, 25, 10, 1.4}));
        // car 5: bigger wheels at the last stage
        add(tune({5, 1, 4, 4, 14, 0.5}));
        add(tune({5, 2, 4, 8, 14, 0.5}));
        {
            Row x{5, 3, 4, 9, 15, 1.5};
            // The anchors move outwards with the larger wheels, the front from 30 to 34 and the
            // rear from -24 to -28. Jump and fly are not repeated here because resolve() carries
            // them over from the base.
            x.anchors = true, x.a1 = {34, 30}, x.a2 = {-28, 30}, x.scale1 = x.scale2 = 1.1;
            add(x);
        }
        // car 6
        add(tune({6, 1, 1.6, 20, 28, 0.5}));
        add(tune({6, 2, 1.8, 24, 28, 0.5}));
        add(tune({6, 3, 1.8, 24, 26, 0.5}));
        add(tune({6, 4, 1.8, 24, 26, 2, "carcase6_2", "wheel6_2", "wheel6_2"}));
        {
            Row x{6, 5, 1.8, 24, 26, 2, "carcase6_2", "wheel6_2", "wheel6_2"};
            x.nitro = 14;
            add(x);
        }
        // car 7
        {
            Row x{7, 1, 0.4, 15, 180, 0.4};
            // Only the front wheel shrinks to 0.9; scale2 stays 0, so the rear wheel keeps its
            // base scale of 1.
            x.scale1 = 0.9, x.tuning = true;
            add(x);
            Row y{7, 2, 1, 16, 180, 1, "carcase7_2"};
            y.anchors = true, y.a1 = {116, 88}, y.a2 = {-148, 88}, y.scale1 = 1.02, y.tuning = true;
            add(y);
            // The copy carries over the picture, anchors and front scale of stage 2, so a later
            // change to y also reaches stage 3.
            Row z = y;
            z.stage = 3, z.s2 = 21, z.tuning = false;
            add(z);
        }
        // car 8
        add(tune({8, 1, 1.5, 25, 18, 1.5}));
        {
            Row x{8, 2, 1.5, 31, 18, 1.5};
            x.scale1 = 1.02, x.tuning = true;
            add(x);
            Row y{8, 3, 1.5, 31, 18, 2};
            y.scale1 = 1.02, y.nitro = 17;
            add(y);
        }
        // car 9
        add(tune({9, 1, 2, 7, 12, 0.2}));
        add(tune({9, 2, 2, 14, 12, 0.2}));
        add({9, 3, 2, 16, 12, 1});
        // car 10: the jump comes as its last upgrade
        add(tune({10, 1, 5, 27, 20, 2}));
        {
            Row x{10, 2, 5, 27, 20, 2};
            // This car has no driver figure, so slot 1 is free for the jump button.
            x.jump = true;
            add(x);
        }
        // car 11
        add(tune({11, 1, 1, 1.8, 150, 1}));
        add(tune({11, 2, 2, 2.8, 150, 1}));
        {
            Row x{11, 3, 2, 2.8, 150, 1};
            x.nitro = 14;
            add(x);
        }
        // car 12
        add({12, 2, 1.6, 42, 7, 10});
        add(tune({12, 0, 1.4, 40, 7, 10}));
        // car 13
        add(tune({13, 1, 0.6, 2, 24, 1}));
        add(tune({13, 2, 1, 3, 24, 1}));
        add(tune({13, 3, 1.5, 2.5, 24, 1.2}));
        add(tune({13, 4, 2.5, 4, 24, 1.2}));
        {
            Row x{13, 5, 2.2, 4, 24, 4};
            x.scale1 = x.scale2 = 1.1, x.tuning = true;
            add(x);
            // Stage 6 inherits the drive values and the 1.1 wheels of stage 5, and swaps the
            // tuning button for a fly button.
            Row y = x;
            y.stage = 6, y.tuning = false, y.fly = true;
            add(y);
        }
        // car 14
        add(tune({14, 1, 0.8, 15, 40, 0.5}));
        add(tune({14, 2, 1, 18, 40, 1}));
        {
            Row x{14, 3, 1, 18, 40, 1};
            x.nitro = 26;
            add(x);
        }
        // car 15
        add(tune({15, 1, 1, 30, 26, 1}));
        add(tune({15, 2, 1.2, 40, 26, 1}));
        {
            Row x{15, 3, 1.2, 40, 26, 1};
            x.nitro = 21;
            add(x);
        }
        // car 16: stage 3 has no tuning button of its own
        add(tune({16, 1, 2, 9, 120, 1}));
        add(tune({16, 2, 3, 12, 120, 1}));
        add({16, 3, 5, 10, 120, 1});
        {
            Row x{16, 4, 5, 10, 120, 1};
            x.nitro = 26, x.tuning = true;
            add(x);
            Row y{16, 5, 5, 12, 158, 1};
            y.nitro = 26;
            add(y);
        }
        // car 17
        add(tune({17, 1, 3, 6, 30, 10}));
        add(tune({17, 2, 4, 10, 30, 10}));
        add(tune({17, 3, 4, 10, 30, 20}));
        add(tune({17, 4, 5, 16, 30, 20}));
        {
            Row x{17, 5, 20, 6, 60, 150};
            // These scales replace the base 1.1 rather than multiply it, so the wheels end at 1.2
            // and 1.8.
            x.anchors = true, x.a1 = {90, 48}, x.a2 = {-55, 40}, x.scale1 = 1.2, x.scale2 = 1.8, x.nitro = 100;
            add(x);
        }
        // car 18
        add(tune({18, 1, 26, 4, 21, 4}));
        add(tune({18, 2, 34, 8, 21, 4}));
        add(tune({18, 3, 34, 8, 21, 16}));
        {
            Row x{18, 4, 34, 8, 21, 16};
            x.nitro = 38, x.tuning = true;
            add(x);
            Row y{18, 5, 34, 8, 18, 16};
            y.nitro = 38;
            add(y);
        }
        // car 19
        add(tune({19, 1, 2, 6, 48, 2}));
        add(tune({19, 2, 2, 16, 48, 2}));
        add(tune({19, 3, 2, 16, 48, 8}));
        {
            Row x{19, 4, 2, 16, 48, 10};
            x.nitro = 34;
            add(x);
        }
        return v;
    }();
    return r;
}

// Index = car - 1, like the base table. Each entry has to equal the highest stage that the car has
// in rows(): rowFor refuses a larger digit before it searches, so a row added without raising this
// number is not found.
constexpr int kFinal[COUNT_CARS] = {2, 3, 2, 2, 3, 5, 3, 3, 3, 2, 3, 2, 6, 3, 3, 5, 5, 5, 4};

// One character that is a digit 1..9, or 0 for anything else.
int digitOf(const std::string& c) {
    // The length test comes first, so an empty string is not indexed and "12" gives 0 instead of
    // being read as stage 1.
    if (c.size() != 1 || c[0] < '1' || c[0] > '9') return 0;
    return c[0] - '0';
}

// The first match wins, so a second row for the same car and stage would be ignored.
const Row* findRow(int car, int stage) {
    for (const Row& r : rows())
        if (r.car == car && r.stage == stage) return &r;
    return nullptr;
}

// A single-upgrade car gets row 2 for "2" and row 0 for anything else, including an empty string.
// For the other cars a character outside 1 to the final stage gives null: car 10 ends at 2, so "3"
// finds no row.
const Row* rowFor(int car, const std::string& c) {
    const int d = digitOf(c);
    if (singleUpgrade(car)) return findRow(car, d == 2 ? 2 : 0);
    if (d < 1 || d > finalStage(car)) return nullptr;
    return findRow(car, d);
}

}  // namespace

// A car listed here needs a row with stage 0 as well as one with stage 2, because rowFor asks for
// no others.
bool singleUpgrade(int car) { return car == 1 || car == 3 || car == 4 || car == 12; }

// The range check keeps the table index valid; an unknown car gets 0, which no stage digit from 1
// up can satisfy.
int finalStage(int car) { return validCar(car) ? kFinal[car - 1] : 0; }

bool hasStageRow(int car, const std::string& c) {
    if (!validCar(car)) return false;
    // rowFor would return the stage 0 row here for any other character, so the digit is tested
    // directly.
    if (singleUpgrade(car)) return digitOf(c) == 2;
    return rowFor(car, c) != nullptr;
}

bool carcaseOverWheels(int car) { return car == 9 || car == 10; }

Car resolve(int car, const std::string& c) {
    if (!validCar(car)) car = 1;  // no other cars exist; never reached by the game's callers
    const Base& b = kBase[car - 1];
    Car s;
    s.carcase = b.carcase;
    s.wheel1 = b.wheel1;
    s.wheel2 = b.wheel2;
    s.anchor1 = b.a1;
    s.anchor2 = b.a2;
    s.wheel1Scale = s.wheel2Scale = b.wheelScale;
    // A std::string must not be built from a null pointer; skipping the assignment leaves the name
    // empty, which Avto reads as no driver.
    if (b.driver) s.driver = b.driver;
    s.driverAnchor = b.driverAnchor;
    s.driverScale = b.driverScale;
    s.s1 = b.s1;
    s.s2 = b.s2;
    s.mass = b.mass;
    s.friction = b.friction;
    s.sound = b.sound;
    s.replayPeriod = b.period;
    s.jump = b.jump;
    s.flyY = b.flyY;

    const Row* r = rowFor(car, c);
    // Without a row the car keeps its base values and has neither tuning button nor nitro, since
    // the base table carries neither.
    if (!r) return s;
    // These four are copied without a test, because 0 is a real value here: the front wheel of car
    // 1 has drive 0. A row must therefore state all four, even those that do not change.
    s.s1 = r->s1;
    s.s2 = r->s2;
    s.mass = r->mass;
    s.friction = r->friction;
    if (r->carcase) s.carcase = r->carcase;
    if (r->wheel1) s.wheel1 = r->wheel1;
    if (r->wheel2) s.wheel2 = r->wheel2;
    if (r->anchors) {
        s.anchor1 = r->a1;
        s.anchor2 = r->a2;
    }
    // Each wheel is tested separately, so a row can resize one and leave the other at the base
    // scale.
    if (r->scale1 > 0) s.wheel1Scale = r->scale1;
    if (r->scale2 > 0) s.wheel2Scale = r->scale2;
    s.tuning = r->tuning;
    s.nitro = r->nitro;
    // Fly and jump can be added by a row but not taken away. Car 5 thus keeps its base jump
    // button, and its fly button at 240, through all its stages.
    if (r->fly) s.flyY = FLY_Y_LOW;
    if (r->jump) s.jump = true;
    return s;
}

}  // namespace avto_catalogue
