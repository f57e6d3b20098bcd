// The plank walk with scripted dice: the first hill, where the later range starts, the smallest
// and largest turns, ice where the slope rule puts it, the finish flag on its plank.
#include <algorithm>
#include <cmath>
#include <deque>

#include "levels/PlankTrack.h"
#include "platform/app/Random.h"
#include "platform/physics/Space.h"
#include "support/Headless.h"

namespace {

using plank::TrackParams;

// Dice that answer a script, then `rest`; counts the throws.
struct Dice {
    std::deque<double> script;
    double rest = 0.5;
    int thrown = 0;
    double operator()() {
        ++thrown;
        if (script.empty()) return rest;
        double u = script.front();
        script.pop_front();
        return u;
    }
};

std::vector<int> walkWith(const TrackParams& p, Dice d) { return plank::walk(p, std::ref(d)); }

// The turn of each hill after the first, read back from the walk: a hill's peak step + 1.
std::vector<int> laterTurns(const std::vector<int>& k, std::vector<int>* drawnAfter = nullptr) {
    std::vector<int> turns;
    for (std::size_t i = 1; i < k.size(); ++i) {
        if (k[i] != 1 || k[i - 1] != -1) continue;
        if (drawnAfter) drawnAfter->push_back(static_cast<int>(i) - 1);
        int peak = 1;
        for (std::size_t j = i; j < k.size() && k[j] > 0; ++j) peak = k[j];
        turns.push_back(peak + 1);
    }
    return turns;
}

struct Row {
    const char* name;
    const TrackParams* p;
    int firstHillPlanks;  // planks 0 .. n-1 of the fixed first hill
    int firstTop;         // its top above the base line
    int maxEarlyTurn, maxLaterTurn;
};

const Row ROWS[] = {
    {"level 5", &plank::rows::LEVEL5, 11, 50, 6, 13},
    {"level 6", &plank::rows::LEVEL6, 9, 48, 6, 9},
    {"level 8", &plank::rows::LEVEL8, 39, 722, 21, 21},
    {"level 10", &plank::rows::LEVEL10, 11, 50, 6, 13},
};

TEST(PlankWalk, FirstHillIsFixedAndEveryLaterHillFollowsItsDraw) {
    for (const Row& r : ROWS) {
        const TrackParams& p = *r.p;
        const auto lo = walkWith(p, Dice{{}, 0.0});
        const auto hi = walkWith(p, Dice{{}, 0.999999});
        ASSERT_EQ(static_cast<int>(lo.size()), p.count) << r.name;
        // Plank 0 flat; the first hill the same whatever the dice.
        EXPECT_EQ(lo[0], 0) << r.name;
        for (int i = 0; i < r.firstHillPlanks; ++i) EXPECT_EQ(lo[i], hi[i]) << r.name << " plank " << i;
        EXPECT_EQ(lo[r.firstHillPlanks - 1], -1) << r.name;
        EXPECT_EQ(lo[r.firstHillPlanks], 1) << r.name;
        const int peak = p.firstTurn - 1;
        EXPECT_EQ(p.heightFactor * peak * peak, r.firstTop) << r.name;
        // The walk never comes back to 0.
        EXPECT_EQ(std::count(lo.begin(), lo.end(), 0), 1) << r.name;

        // The smallest draw: every later hill a two-plank bump (k = 1, -1).
        for (int i = r.firstHillPlanks; i < p.count; ++i) {
            EXPECT_EQ(lo[i], i % 2 == r.firstHillPlanks % 2 ? 1 : -1);
        }
        // The largest: turns reach the range's top, never above it; the later range starts
        // with the turns drawn after plank 31.
        std::vector<int> after;
        const auto turns = laterTurns(hi, &after);
        ASSERT_FALSE(turns.empty()) << r.name;
        for (std::size_t t = 0; t < turns.size(); ++t) {
            const int cap = after[t] <= plank::LATER_FROM ? r.maxEarlyTurn : r.maxLaterTurn;
            if (t + 1 < turns.size()) {
                EXPECT_EQ(turns[t], cap) << r.name << " hill after plank " << after[t];
            }
            EXPECT_LE(turns[t], cap);
        }
        for (int k : hi) EXPECT_LE(std::abs(k), r.maxLaterTurn - 1) << r.name;
    }
}

TEST(PlankWalk, TurnDrawnRightAfterPlank30UsesTheFirstRange) {
    // Level 5 with two-plank bumps from plank 11: the bumps' turns are drawn after planks
    // 10, 12, ..., 30, 32: the draw after plank 30 still gives at most 6, the next up to 13.
    TrackParams p = plank::rows::LEVEL5;
    Dice d{{}, 0.0};
    for (int i = 0; i < 10; ++i) d.script.push_back(0.0);  // after planks 10 .. 28
    d.script.push_back(0.999);                               // after plank 30
    d.script.push_back(0.999);                               // after plank 40, the end of that hill
    const auto k = walkWith(p, d);
    EXPECT_EQ(k[30], -1);
    EXPECT_EQ(k[31], 1);
    EXPECT_EQ(*std::max_element(k.begin() + 31, k.begin() + 42), 5);   // turn 6
    EXPECT_EQ(*std::max_element(k.begin() + 41, k.begin() + 66), 12);  // turn 13
}

TEST(PlankWalk, ExampleOfTheFirstHill) {
    TrackParams p = plank::rows::LEVEL5;
    const auto k = walkWith(p, Dice{});
    const int want[] = {0, 1, 2, 3, 4, 5, -5, -4, -3, -2, -1, 1};
    const double tops[] = {380, 378, 372, 362, 348, 330, 330, 348, 362, 372, 378};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(k[i], want[i]) << i;
    for (int i = 0; i < 11; ++i) {
        auto pl = plank::place(p, i, k[i]);
        EXPECT_DOUBLE_EQ(pl.cy - 2, tops[i]) << i;
        EXPECT_DOUBLE_EQ(pl.cx, i * 200 + 103);
        EXPECT_DOUBLE_EQ(pl.angle, -0.02 * k[i]);
    }
    // The tilt follows the slope: 2 h / P = 0.02 in every row.
    for (const Row& r : ROWS) EXPECT_DOUBLE_EQ(2 * r.p->heightFactor / r.p->pitch, 0.02) << r.name;
}

class PlankLay : public testing_support::Headless {};

TEST_F(PlankLay, IceAndSnowPicturesWhereTheSlopeRuleSaysAndTheFlagOnItsPlank) {
    auto space = pf::phys::Space::create({0, 900});
    for (const Row& r : ROWS) {
        const TrackParams& p = *r.p;
        Dice d{{}, 0.999};
        auto t = plank::lay(p, std::ref(d), space);
        ASSERT_EQ(static_cast<int>(t.pictures.size()), p.count);
        EXPECT_EQ(t.layer->numChildren(), p.count);
        for (int i = 0; i < p.count; ++i) {
            const int k = t.steps[static_cast<std::size_t>(i)];
            const bool icy = p.iceAbove > 0 && std::abs(k) > 10;
            EXPECT_EQ(t.pictures[i]->pictureName(), icy ? "DskSnowImg" : p.picture) << r.name << " plank " << i;
            EXPECT_DOUBLE_EQ(t.pictures[i]->y(), 382 - p.heightFactor * k * k);
        }
        EXPECT_NEAR(t.pictures[0]->width(), p.pictureWidth, 1e-9);  // plank 0 lies flat
        if (p.finishPlank >= 0) {
            const int k = t.steps[static_cast<std::size_t>(p.finishPlank)];
            EXPECT_DOUBLE_EQ(t.finishY(p), 382 - p.heightFactor * k * k - p.finishOffset) << r.name;
        } else {
            EXPECT_EQ(t.finishY(p), 200);
        }
    }
    // Level 8's first hill: planks 11 to 28 icy, around its top at planks 19 and 20.
    Dice d{};
    auto t = plank::lay(plank::rows::LEVEL8, std::ref(d), space);
    for (int i = 0; i <= 38; ++i) {
        EXPECT_EQ(t.pictures[i]->pictureName() == "DskSnowImg", i >= 11 && i <= 28) << i;
    }
    EXPECT_DOUBLE_EQ(t.pictures[19]->y() - 2, 380 - 722);
    // A hill of turn 21 tops out at y -420.
    Dice big{{0.999}, 0.0};
    t = plank::lay(plank::rows::LEVEL8, std::ref(big), space);
    EXPECT_DOUBLE_EQ(t.pictures[39 + 19]->y() - 2, -420);
}

TEST_F(PlankLay, CourseDiceIgnoreOtherDraws) {
    pf::Random::instance().seed(77);
    plank::CourseRandom a(5);
    const double first = a.next();
    pf::Random::instance().seed(77);
    for (int i = 0; i < 1000; ++i) pf::random();  // snow and sparks
    plank::CourseRandom b(5);
    EXPECT_EQ(b.next(), first);
    pf::Random::instance().seed(78);
    plank::CourseRandom c(5);
    EXPECT_NE(c.next(), first);
}

}  // namespace
