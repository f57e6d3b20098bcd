#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObject.h"
#include "platform/physics/Body.h"

// How a level's loose boxes (barrels, stones) answer the crush readings: a knock sound inside a
// band, a break into remains from a threshold on, and then what becomes of the box: it stays,
// it is sent ahead of the car once the car has left it behind (thrown back at the car or
// recycled), or it is thrown ahead whenever it is struck. Remains are left alone for good.

// A picture of a given library name and size.
struct BoxLook {
    std::string picture;
    double w = 0, h = 0;
};

struct BoxRule {
    // Knock: a reading strictly inside (above, below) plays the sound.
    struct Knock {
        double above = 25000;
        double below = 40000;
        std::string sound = "SoundStuk";
    };
    // A box the car has left more than `behind` px behind goes to (carcase x + dx, y).
    struct WhenBehind {
        double behind = 500;
        double dx = 1200, y = 200;
        std::optional<double> vx;   // its horizontal velocity, where the level sets one
        double addSpin = 0;         // added to its spin
    };
    // A reading from `at` on puts the box (or its fresh remains) at (carcase x + dx, y), with a
    // burst as large as the box was drawn.
    struct ThrowOnHit {
        double at = 25000;
        double dx = 1400, y = 150;
        std::string burst = "StoneDes2Img";
        std::string sound = "SoundStuk";
    };

    std::optional<Knock> knock = Knock{};
    double breakAt = 40000;                    // a reading at or above it breaks the box
    BoxLook burst{"BoxDesImg", 50, 50};        // faded out where the box was
    BoxLook remains{"BoxDesImg2", 8, 50};      // follows the body from then on
    double remainsW = 4, remainsH = 50;        // the remains' wooden box
    double remainsMass = 0.2;                  // mass and gravity mass
    double drop = 16;                          // the remains move this far down
    std::string breakSound = "SoundBoxDes";
    std::optional<WhenBehind> whenBehind;
    std::optional<ThrowOnHit> throwOnHit;
};

// What the rule does to one whole box on one reading.
struct BoxVerdict {
    bool knock = false;
    bool breaks = false;
    bool throwOnHit = false;
    bool sendAhead = false;  // WhenBehind
    bool operator==(const BoxVerdict&) const = default;
};

// The decision alone. A reading that is not finite counts as none; a broken box gets nothing.
BoxVerdict judgeBox(const BoxRule& rule, double crush, bool broken, double boxX, double carcaseX);

// The boxes of one attempt, as the level holds them: slot i is body i, picture i and its
// broken mark. Pictures and bodies may be null (a slot the level has emptied).
struct BoxSlots {
    std::vector<pf::phys::BodyPtr>& bodies;
    std::vector<pf::DisplayObjectPtr>& imgs;
    std::vector<char>& broken;
};

// What the rule needs of its level.
struct BoxWorld {
    // Adds a picture of this attempt to the world (it leaves with the attempt).
    std::function<void(const pf::DisplayObjectPtr&)> add;
    // Takes a picture out of the world.
    std::function<void(const pf::DisplayObjectPtr&)> remove;
    double carcaseX = 0;
    // Plays a knock, one voice at a time where the level gives it (none: every reading plays).
    std::function<void(const std::string&)> knock;
};

// One run over every whole box with the readings of one physics step.
void runBoxRule(const BoxRule& rule, BoxSlots slots, const BoxWorld& world,
                const std::function<double(std::size_t)>& reading);

// Pieces the rule is made of, for rules of a level's own (a stone that breaks twice).
namespace box_parts {
// A picture of `look` at `at`'s place and rotation, added and faded out; it leaves the world faded.
pf::BitmapPtr burst(const BoxLook& look, const pf::DisplayObject& at, const BoxWorld& world);
// The same at a recorded place.
pf::BitmapPtr burstAt(const BoxLook& look, double x, double y, double rotation, const BoxWorld& world);
// A picture's size as drawn, before its rotation.
double plainWidth(const pf::DisplayObject& img);
double plainHeight(const pf::DisplayObject& img);
// The body becomes remains: mass and gravity mass, moved down, one new shape.
void reshape(pf::phys::Body& body, double mass, double gravMass, double drop, const pf::phys::Shape& shape);
}  // namespace box_parts
