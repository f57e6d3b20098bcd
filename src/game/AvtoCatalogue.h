#pragma once

#include <string>

// The nineteen cars: pictures, anchors, drive values, sounds and the options of each
// tuning stage. Avto builds from resolve(); the shop and the panel use the stage rule.
namespace avto_catalogue {

constexpr int COUNT_CARS = 19;

inline bool validCar(int car) { return car >= 1 && car <= COUNT_CARS; }

struct Vec {
    double x = 0, y = 0;
};

// Where a fly button stands; car 5 keeps it higher, clear of its jump button.
constexpr double FLY_Y_LOW = 330, FLY_Y_HIGH = 240;

// Everything a car is made of at one stage, after the stage rule.
struct Car {
    std::string carcase, wheel1, wheel2;
    Vec anchor1, anchor2;
    double wheel1Scale = 1, wheel2Scale = 1;
    std::string driver;  // empty: no driver figure
    Vec driverAnchor;
    double driverScale = 1;
    double s1 = 0, s2 = 0, mass = 0, friction = 0;
    std::string sound;
    int replayPeriod = 0;
    bool jump = false;   // jump button in slot 1
    double flyY = 0;     // fly button in slot 2 at (50, flyY); 0: none
    int nitro = 0;       // nitro button in slot 2 with this charge; 0: none
    bool tuning = false; // tuning button in slot 3
};

// Cars 1, 3, 4 and 12 have one upgrade: stage "2" is upgraded, anything else is the base
// row with a tuning button. The others have a row for each stage "1" up to the final.
bool singleUpgrade(int car);
int finalStage(int car);
// Whether stage character c has a row of its own (for single-upgrade cars: only "2").
bool hasStageRow(int car, const std::string& c);

// Cars whose carcase is drawn over their wheels (the others show the wheels on top).
bool carcaseOverWheels(int car);

// Car 1..19 at stage character c ("" where the cars text has none).
Car resolve(int car, const std::string& c);

}  // namespace avto_catalogue
