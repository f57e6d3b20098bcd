#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObject.h"
#include "platform/physics/Space.h"

// Plank hills: a row of thin static planks, one every pitch, each raised and tilted by the walk of
// an integer hill step k over hills whose size is drawn at random. The first hill is the same in
// every attempt; the later ones are drawn anew on every lay.
namespace plank {

constexpr double BASE_Y = 380;   // top of a plank at k = 0
constexpr int LATER_FROM = 30;   // turns drawn after this plank use the later range

struct TrackParams {
    int count = 0;               // DSK_COUNT
    double pitch = 200;
    double bodyWidth = 206;      // body B x 4
    double heightFactor = 2;     // top h * k * k above the base line
    int firstTurn = 6;
    int range = 5;               // a turn is int(u * range + 2)
    int laterRange = 0;          // 0: the first range throughout
    double pictureWidth = 208;   // picture w x 10, centred on the body
    std::string picture = "DskImg";
    // Where |k| exceeds this the plank is ice with the snowy picture; 0: no ice, default material.
    int iceAbove = 0;
    std::string icePicture = "DskSnowImg";
    // The finish flag stands this far above the centre of this plank; no plank: at finishY.
    int finishPlank = -1;
    double finishOffset = 0;
    double finishY = 365;
    double baseY = BASE_Y;
    // Kinematic planks that the level moves ahead as a whole, instead of static ones.
    bool moving = false;
};

// The tracks of the plank-hill levels, one row each.
namespace rows {
inline const TrackParams LEVEL5{.count = 104, .pitch = 200, .bodyWidth = 206, .heightFactor = 2, .firstTurn = 6,
                                .range = 5, .laterRange = 12, .pictureWidth = 208, .picture = "DskImg",
                                .finishPlank = 99, .finishOffset = 30};
inline const TrackParams LEVEL6{.count = 74, .pitch = 300, .bodyWidth = 306, .heightFactor = 3, .firstTurn = 5,
                                .range = 5, .laterRange = 8, .pictureWidth = 308, .picture = "DskSnowImg",
                                .finishPlank = 69, .finishOffset = 30};
inline const TrackParams LEVEL8{.count = 124, .pitch = 200, .bodyWidth = 208, .heightFactor = 2, .firstTurn = 20,
                                .range = 20, .pictureWidth = 216, .picture = "DskImg", .iceAbove = 10,
                                .finishPlank = 120, .finishOffset = 40};
// The mountain ridge of endless level 7: on the road, moved ahead once passed.
inline const TrackParams NEWL7{.count = 64, .pitch = 200, .bodyWidth = 206, .heightFactor = 2, .firstTurn = 6,
                               .range = 5, .laterRange = 12, .pictureWidth = 208, .picture = "Dsk7",
                               .baseY = 390, .moving = true};
inline const TrackParams LEVEL10{.count = 246, .pitch = 200, .bodyWidth = 206, .heightFactor = 2, .firstTurn = 6,
                                 .range = 5, .laterRange = 12, .pictureWidth = 208, .picture = "DskImg",
                                 .finishY = 200};
}  // namespace rows

// The hill step of every plank, drawing turns from `draw` (uniform in [0, 1)).
std::vector<int> walk(const TrackParams& p, const std::function<double()>& draw);

// Where plank i of hill step k lies: its body's centre and tilt, and whether it is icy.
struct Plank {
    double cx = 0, cy = 0, angle = 0;
    bool icy = false;
};
Plank place(const TrackParams& p, int i, int k);

// A layer whose children each cover a known stretch of x; it draws only those the camera sees.
// Children are added left to right. Only for layers that are never turned.
class CulledLayer : public pf::Sprite {
public:
    void addSpan(const pf::DisplayObjectPtr& child, double left, double right);
    // How many children the last render drew.
    int lastDrawn() const { return _lastDrawn; }

protected:
    void renderContent(pf::RenderContext& rc, const pf::Matrix& m, double alpha) override;

private:
    std::vector<double> _left, _right;
    double _widest = 0;
    int _lastDrawn = 0;
};

// One attempt's track: bodies in the space, pictures (in plank order) in its own layer.
struct Track {
    std::vector<int> steps;
    std::vector<pf::phys::BodyPtr> bodies;
    std::vector<pf::BitmapPtr> pictures;
    std::shared_ptr<CulledLayer> layer;
    // The centre of plank i's picture (its body's centre).
    double centreY(int i) const { return pictures[static_cast<std::size_t>(i)]->y(); }
    // Where the finish flag stands: above its plank, or at the row's fixed height.
    double finishY(const TrackParams& p) const {
        return p.finishPlank >= 0 ? centreY(p.finishPlank) - p.finishOffset : p.finishY;
    }
    // The highest plank top (smallest y) between two x.
    double topBetween(const TrackParams& p, double x0, double x1) const;
    // Moves a moving track as a whole so that its first plank lies at x: every plank keeps its
    // place in the track.
    void moveTo(double x);
};

Track lay(const TrackParams& p, const std::function<double()>& draw, const pf::phys::SpacePtr& space);

// A level's course dice: a stream of its own, seeded from the game's seed, so the course never
// depends on how many numbers snow or sparks drew before it.
class CourseRandom {
public:
    explicit CourseRandom(std::uint64_t salt);
    double next();
    // For the car table and tests: every course draw answers u (just under 1: the steepest
    // hills); none: the dice again.
    static void forceDraws(std::optional<double> u);

private:
    std::mt19937_64 _gen;
};

}  // namespace plank
