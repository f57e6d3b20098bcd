/*
 * Checks the particle system from birth to pixels: seeded emitters must repeat themselves, births
 * must keep to their rate and zones, actions must change a particle by known amounts, and both
 * renderers must show the particles an emitter currently holds. Randomness comes from the shared
 * pf::Random instance, so tests that compare runs seed it before they build an emitter. Emitters
 * are driven either by app frames or by direct calls to update, and some tests edit the particle
 * list in place to set up states that a normal run would not reach. The bitmap renderer is also
 * compared pixel by pixel with a slow reference compositor defined here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "effects/Fire.h"
#include "effects/Smoke.h"
#include "effects/Snowfall.h"
#include "levels/WreckFire.h"
#include "platform/app/Random.h"
#include "platform/particles/Actions.h"
#include "platform/particles/Initializers.h"
#include "platform/particles/Renderers.h"
#include "support/Headless.h"

using namespace pf::particles;

namespace {

class ParticlesTest : public testing_support::Headless {};

// The defaulted comparison is exact, with no tolerance, so two runs must make the same draws and
// the same arithmetic in the same order. A NaN in any field would make a snapshot unequal even to
// itself.
struct Snap {
    double x, y, vx, vy, scale, lifetime;
    bool operator==(const Snap&) const = default;
};

std::vector<Snap> snapshot(const Emitter& e) {
    std::vector<Snap> out;
    for (const Particle& p : e.particles()) out.push_back({p.x, p.y, p.velX, p.velY, p.scale, p.lifetime});
    return out;
}

// Seeding comes before construction so that random draws made while the emitter is built or
// started are repeatable too. The emitter is not updated here directly: once started, it is
// carried along by the app's own frames. Only copied values leave the function, since the emitter
// is released on return.
template <class E> std::vector<Snap> runSeeded(std::uint64_t seed, int frameCount) {
    pf::Random::instance().seed(seed);
    auto e = std::make_shared<E>();
    e->setPosition(160, 352);
    e->start();
    for (int i = 0; i < frameCount; ++i) pf::App::instance()->frame();
    return snapshot(*e);
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

TEST_F(ParticlesTest, SeededEmittersGiveTheSameParticles) {
    auto fireA = runSeeded<Fire>(7, 90);
    auto fireB = runSeeded<Fire>(7, 90);
    // Without a minimum size, two empty snapshots would pass the equality check below. The run
    // with seed 8 then shows that the seed really reaches the particles.
    ASSERT_GT(fireA.size(), 60u);
    EXPECT_EQ(fireA, fireB);
    EXPECT_NE(fireA, runSeeded<Fire>(8, 90));

    auto smokeA = runSeeded<Smoke>(3, 200);
    EXPECT_EQ(smokeA, runSeeded<Smoke>(3, 200));
    EXPECT_EQ(runSeeded<Snowfall>(5, 120), runSeeded<Snowfall>(5, 120));
}

// The emitter has no actions, so nothing ages or dies and the list size is simply the number of
// births. At 16 a second a birth is due every 3.75 updates, at 60 in every update, and at 4 in
// every fifteenth.
TEST_F(ParticlesTest, SteadyEmissionIsEvenlySpread) {
    struct Case {
        double rate;
        int perSecond;
    };
    for (Case c : {Case{16, 16}, Case{60, 60}, Case{4, 4}}) {
        SCOPED_TRACE(c.rate);
        Emitter e;
        e.setCounter(std::make_unique<Steady>(c.rate));
        e.start();
        std::size_t most = 0;
        for (int i = 0; i < 60; ++i) {
            std::size_t before = e.particles().size();
            // Sixty steps of 1/60 s must give the exact count although 1/60 has no exact binary
            // form. A counter that lost a birth to rounding would end one short.
            e.update(1.0 / 60);
            // The sizes are unsigned, so if the list ever shrank the difference would wrap to a
            // huge number and fail the limit below.
            most = std::max(most, e.particles().size() - before);
        }
        EXPECT_EQ(static_cast<int>(e.particles().size()), c.perSecond);
        EXPECT_LE(most, 1u);  // never in bunches
    }
}

TEST_F(ParticlesTest, EffectsStartTheirParticlesAsSet) {
    auto fire = std::make_shared<Fire>();
    fire->setPosition(160, 352);
    fire->start();
    auto smoke = std::make_shared<Smoke>();
    smoke->setPosition(160, 350);
    smoke->start();
    auto snow = std::make_shared<Snowfall>();
    snow->start();
    for (int i = 0; i < 60; ++i) {
        fire->update(1.0 / 60);
        smoke->update(1.0 / 60);
        snow->update(1.0 / 60);
        // Newborns only: check their birth state.
        if (!fire->particles().empty()) {
            const Particle& p = fire->particles().back();
            // One step is about 0.0167 s and two are 0.033 s, so this admits only a particle that
            // has lived through at most one update. Older ones have moved too far for the distance
            // check.
            if (p.age < 0.02) {
                EXPECT_LE(std::hypot(p.x - 160, p.y - 352), 3.5);
                EXPECT_GE(p.lifetime, 1);
                EXPECT_LE(p.lifetime, 2);
            }
        }
    }
    for (const Particle& p : fire->particles()) {
        EXPECT_NE(p.image, nullptr);
        EXPECT_EQ(p.image, fire->particles().front().image);  // one shared picture
        // The small allowance is for scales worked out by interpolation, which can land a rounding
        // error outside the end values.
        EXPECT_GE(p.scale, 0.2 - 1e-9);
        EXPECT_LE(p.scale, 0.6 + 1e-9);
        EXPECT_NEAR(p.rotation, std::atan2(p.velY, p.velX), 1e-9);
    }
    for (const Particle& p : smoke->particles()) {
        // The shortest life of 6 s is far longer than the one second simulated, so no puff has
        // died of age and the loop sees them all.
        EXPECT_GE(p.lifetime, 6);
        EXPECT_LE(p.lifetime, 8);
        EXPECT_LT(p.y, 350);  // rising
        EXPECT_LE(p.alpha, 0.15 + 1e-9);
    }
    ASSERT_FALSE(snow->particles().empty());
    std::set<const ParticleImage*> dots;
    for (const Particle& p : snow->particles()) {
        EXPECT_GE(p.scale, 0.75);
        EXPECT_LE(p.scale, 2);
        // A lifetime of 0 means no age limit here: flakes last until they leave their rectangle,
        // not until a set age.
        EXPECT_EQ(p.lifetime, 0);
        // The particles still hold their images, so no address can be reused and distinct pointers
        // do mean distinct images.
        dots.insert(p.image.get());
    }
    EXPECT_EQ(dots.size(), snow->particles().size());  // each flake its own dot
}

TEST_F(ParticlesTest, BirthVelocitiesComeFromTheirRingSectors) {
    pf::Random::instance().seed(99);
    auto fire = std::make_shared<Fire>();
    auto smoke = std::make_shared<Smoke>();
    for (int i = 0; i < 400; ++i) {
        Particle f, s;
        // The zone is the ring between radii 10 and 20, and the point drawn from it becomes the
        // velocity, so its distance from the origin is the speed. Angles from -pi to 0 cover the
        // upper half because y grows downwards, hence velY may not be positive.
        Velocity(std::make_shared<DiscSectorZone>(0, 0, 20, 10, -M_PI, 0)).initialize(*fire, f);
        double sp = std::hypot(f.velX, f.velY);
        EXPECT_GE(sp, 10 - 1e-9);
        EXPECT_LE(sp, 20 + 1e-9);
        EXPECT_LE(f.velY, 1e-9);
        // The sector is centred on -3.5 pi / 7, which is -pi / 2 or straight up, and reaches pi /
        // 14 to either side. That is the tolerance used for the angle below.
        Velocity(std::make_shared<DiscSectorZone>(0, 0, 40, 30, -4 * M_PI / 7, -3 * M_PI / 7)).initialize(*smoke, s);
        double a = std::atan2(s.velY, s.velX);
        EXPECT_NEAR(a, -M_PI / 2, M_PI / 14 + 1e-9);
        EXPECT_GE(std::hypot(s.velX, s.velY), 30 - 1e-9);
    }
    LineZone line(-5, -145, 1840, -5);
    for (int i = 0; i < 100; ++i) {
        pf::Point q = line.getLocation();
        // A point computed on a slanted line is rarely exactly on it in doubles, so contains has
        // to accept the rounding of getLocation's own results.
        EXPECT_TRUE(line.contains(q.x, q.y));
        EXPECT_GE(q.x, -5);
        EXPECT_LE(q.x, 1840);
    }
}

// The steps build on one another. Age sets the energy that the colour, scale and alpha changes
// read, which is why those run with a time step of 0, and the later velocity checks start from
// what the earlier actions left behind.
TEST_F(ParticlesTest, ActionsOverLife) {
    Emitter e;
    Particle p;
    p.lifetime = 2;
    p.velX = 10;
    p.velY = -20;
    // One second of a two second life leaves half the energy, so each change over life below must
    // come out at its midpoint.
    Age().update(e, p, 1);
    EXPECT_DOUBLE_EQ(p.energy, 0.5);
    ColorChange(0xFFFFCC00, 0x00CC0000).update(e, p, 0);
    // Each channel is blended by itself and rounded to nearest: alpha 127.5 becomes 0x80, red (255
    // + 204) / 2 = 229.5 becomes 0xE6, green 204 / 2 = 102 is 0x66, and blue stays 0.
    EXPECT_EQ(p.color, 0x80E66600u);
    ScaleChange(0.2, 0.6).update(e, p, 0);
    EXPECT_DOUBLE_EQ(p.scale, 0.4);
    AlphaChange(0.15, 0).update(e, p, 0);
    EXPECT_DOUBLE_EQ(p.alpha, 0.075);
    Move().update(e, p, 0.5);
    EXPECT_DOUBLE_EQ(p.x, 5);
    EXPECT_DOUBLE_EQ(p.y, -10);
    // The drag takes away the share k * dt, so 10 * (1 - 0.25) = 7.5.
    LinearDrag(1).update(e, p, 0.25);
    EXPECT_DOUBLE_EQ(p.velX, 7.5);
    // Here k * dt is 100, and an unclamped factor of 1 - 100 would fling the particle backwards at
    // 99 times its speed.
    LinearDrag(100).update(e, p, 1);  // drag stops a particle, never turns it round
    EXPECT_DOUBLE_EQ(p.velX, 0);
    Accelerate(0, -40).update(e, p, 0.5);
    // The velocity is -20 only because the strong drag had also brought the vertical part to 0;
    // the acceleration then adds -40 * 0.5.
    EXPECT_DOUBLE_EQ(p.velY, -20);
    RotateToDirection().update(e, p, 0);
    EXPECT_DOUBLE_EQ(p.rotation, -M_PI / 2);
    // The age now equals the lifetime exactly, and that already counts as dead.
    Age().update(e, p, 1);
    EXPECT_TRUE(p.isDead);

    // Jitter stays within k * dt per step and moves both axes.
    Particle q;
    // With a strength of 30 and steps of 0.1 s, one step may change each component by at most 3.
    RandomDrift drift(30, 30);
    bool movedX = false, movedY = false;
    for (int i = 0; i < 50; ++i) {
        double vx = q.velX, vy = q.velY;
        drift.update(e, q, 0.1);
        EXPECT_LE(std::abs(q.velX - vx), 3 + 1e-9);
        EXPECT_LE(std::abs(q.velY - vy), 3 + 1e-9);
        movedX |= q.velX != vx;
        movedY |= q.velY != vy;
    }
    EXPECT_TRUE(movedX && movedY);
}

TEST_F(ParticlesTest, FlakesDieOutsideTheSafeRectangle) {
    auto snow = std::make_shared<Snowfall>();
    snow->setPosition(1000, 0);  // the rectangle is in the emitter's own space
    snow->start();
    std::size_t most = 0;
    // Forty seconds are more than three full falls, so births and deaths have long been in balance
    // by the end.
    for (int i = 0; i < 60 * 40; ++i) {
        snow->update(1.0 / 60);
        most = std::max(most, snow->particles().size());
        for (const Particle& p : snow->particles()) {
            // The check runs after every update, so a flake that crosses the edge must be gone
            // within that same step. Subtracting the emitter's x brings the position into the
            // rectangle's space; y needs no shift because the emitter stands at 0.
            ASSERT_GE(p.x - 1000, -400);
            ASSERT_LE(p.x - 1000, 1940);
            ASSERT_GE(p.y, -200);
            ASSERT_LE(p.y, 440);
        }
    }
    // About 12 s from birth to the bottom edge at 16 a second; never a pile-up.
    EXPECT_GT(most, 100u);
    // The expected level is about 12 * 16 = 192 flakes, and the limit of 256 equals sixteen
    // seconds of births.
    EXPECT_LT(most, 16u * 16u);

    // A flake knocked out of the rectangle, or one that is not a number, dies at the next step.
    snow->stop();
    auto& ps = snow->particles();
    ASSERT_GE(ps.size(), 3u);
    ps[0].x = 1000 + 2000;
    // Every ordered comparison with NaN is false, so a test for being beyond an edge would let
    // this flake live. The zone has to ask whether it is inside instead.
    ps[1].y = NaN;
    ps[2].x = Inf;
    // The ids are copied before the update because removing dead particles shifts the rest, after
    // which an index no longer names the same flake.
    const std::uint64_t ids[] = {ps[0].id, ps[1].id, ps[2].id};
    snow->update(1.0 / 60);
    for (const Particle& p : snow->particles())
        for (auto id : ids) EXPECT_NE(p.id, id);
}

TEST_F(ParticlesTest, StoppedEmittersLetTheirParticlesLiveOut) {
    auto fire = std::make_shared<Fire>();
    fire->start();
    frames(60);
    EXPECT_GT(fire->particles().size(), 40u);
    fire->stop();
    frames(30);
    EXPECT_GT(fire->particles().size(), 0u);  // the born ones burn on
    // This is a little longer than the longest fire lifetime of 2 s, so even the last particle
    // born before the stop has run out.
    advanceMs(2100);
    EXPECT_EQ(fire->particles().size(), 0u);
    // Dropping an emitter mid-flight is safe.
    auto smoke = std::make_shared<Smoke>();
    smoke->start();
    frames(30);
    // App frames update started emitters by themselves, so the frames after this must cope with
    // one whose last reference in the test is gone.
    smoke.reset();
    frames(5);
}

TEST_F(ParticlesTest, RunAheadFillsTheViewAtOnce) {
    pf::Random::instance().seed(4);
    auto snow = std::make_shared<Snowfall>();
    snow->start();
    snow->runAhead(5);
    // Five seconds at 16 a second make 80 births, and none of those flakes has yet had time to
    // fall out of the rectangle.
    ASSERT_NEAR(static_cast<double>(snow->particles().size()), 80, 2);
    // The lowest flake has the largest y. The starting value is above the top edge of the
    // rectangle, so any flake replaces it.
    double lowest = -1000;
    for (const Particle& p : snow->particles()) lowest = std::max(lowest, p.y);
    EXPECT_GT(lowest, 150);  // the first flakes have come a long way down

    // The same run-ahead from the same seed, frame by frame, ends alike.
    pf::Random::instance().seed(4);
    // No frames run between the two halves of the test, so the first emitter stands still while
    // the second one catches up with it.
    auto again = std::make_shared<Snowfall>();
    again->start();
    again->runAhead(5);
    EXPECT_EQ(snapshot(*snow), snapshot(*again));

    // Nonsense durations do nothing.
    std::size_t n = snow->particles().size();
    snow->runAhead(NaN);
    snow->runAhead(-3);
    // Stepping towards an infinite duration would never return, so it has to be refused before any
    // loop begins.
    snow->runAhead(Inf);
    EXPECT_EQ(snow->particles().size(), n);
}

TEST_F(ParticlesTest, BitmapRendererDrawsTheWreckIntoOneBitmap) {
    std::shared_ptr<void> keep;
    auto r = makeWreckFire(keep);
    std::shared_ptr<Fire> fire;
    for (const auto& e : r->emitters())
        if (auto f = std::dynamic_pointer_cast<Fire>(e)) fire = f;
    ASSERT_TRUE(fire);
    stage().addChild(r);
    frames(120);
    EXPECT_EQ(r->numChildren(), 1);  // one bitmap whatever the particle count
    auto d = r->bitmapData();
    ASSERT_EQ(d->width(), 300);
    ASSERT_EQ(d->height(), 400);

    // Flames above the emitter point: warm colours.
    int warm = 0;
    for (int y = 320; y < 356; ++y)
        for (int x = 140; x < 180; ++x) {
            std::uint32_t c = d->getPixel32(x, y);
            // Pixels are packed as alpha, red, green, blue from the top byte down. A pixel counts
            // as warm when it is clearly visible and its red exceeds its blue by more than 60,
            // which leaves out grey smoke.
            if ((c >> 24) > 40 && ((c >> 16) & 0xFF) > (c & 0xFF) + 60) ++warm;
        }
    EXPECT_GT(warm, 20);
    // Nothing drawn far from the fire.
    for (int y = 0; y < 400; y += 20) EXPECT_EQ(d->getPixel32(290, y) >> 24, 0u) << y;

    // The renderer never takes a click from what lies beneath it.
    EXPECT_EQ(stage().hitTarget(160, 340), &stage());

    // Broken particles are skipped rather than turned into pixel numbers.
    auto& ps = fire->particles();
    ASSERT_GE(ps.size(), 4u);
    ps[0].x = NaN;
    ps[1].scale = Inf;
    ps[2].rotation = NaN;
    // This value is finite, so a check for NaN and infinity alone lets it through, yet it fits no
    // int and converting it would be undefined behaviour.
    ps[3].y = 1e300;
    r->emitterUpdated(*fire);
    EXPECT_NO_FATAL_FAILURE(r->bitmapData());
    frames(2);

    // On their own such particles leave the bitmap clear.
    auto lone = std::make_shared<Emitter>();
    auto picture = ParticleImage::picture("FireImg1");
    // Each of the first four rows spoils a single field and keeps the others drawable near the
    // middle of the canvas, so a missed check would leave visible pixels. The last row is finite
    // but far out of integer range.
    for (auto [x, y, scale, rot] : std::vector<std::array<double, 4>>{
             {NaN, 100, 1, 0}, {100, Inf, 1, 0}, {100, 100, Inf, 0}, {100, 100, 1, NaN}, {1e300, -1e300, 1, 0}}) {
        Particle p;
        p.x = x;
        p.y = y;
        p.scale = scale;
        p.rotation = rot;
        p.image = picture;
        lone->particles().push_back(p);
    }
    auto clear = std::make_shared<BitmapRenderer>(pf::Rect{0, 0, 200, 200});
    clear->addEmitter(lone);
    auto cd = clear->bitmapData();
    int drawn = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) drawn += (cd->getPixel32(x, y) >> 24) != 0;
    EXPECT_EQ(drawn, 0);
}

// The canvas worked out the plain way: every particle over every pixel, in order, in doubles.
std::vector<std::uint32_t> referenceCanvas(const std::vector<Particle>& ps, int w, int h) {
    std::vector<double> acc(static_cast<std::size_t>(w) * h * 4, 0.0);
    for (const Particle& p : ps) {
        if (!p.image || p.isDead) continue;
        // The particle's alpha and the alpha byte of its colour multiply: 0.1 with a byte of 0x80
        // gives about 0.05.
        const double A = std::clamp(p.alpha, 0.0, 1.0) * ((p.color >> 24) & 0xFF) / 255.0;
        const double tint[3] = {((p.color >> 16) & 0xFF) / 255.0, ((p.color >> 8) & 0xFF) / 255.0,
                                (p.color & 0xFF) / 255.0};
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                double src[4] = {0, 0, 0, 0};  // premultiplied, before the tint
                // Distances are taken from the pixel's centre, hence the half.
                const double dx = i + 0.5 - p.x, dy = j + 0.5 - p.y;
                if (p.image->isSoftDot()) {
                    const double R = p.image->radius() * p.scale;
                    const double t2 = (dx * dx + dy * dy) / (R * R);
                    if (t2 >= 1) continue;
                    // The dot fades smoothly from 1 at the centre to 0 at the rim; at half the
                    // radius t2 is 0.25 and the opacity 0.5625.
                    const double a = (1 - t2) * (1 - t2);
                    const std::uint32_t rgb = p.image->rgb();
                    src[0] = ((rgb >> 16) & 0xFF) / 255.0 * a;
                    src[1] = ((rgb >> 8) & 0xFF) / 255.0 * a;
                    src[2] = (rgb & 0xFF) / 255.0 * a;
                    src[3] = a;
                } else {
                    // Bilinear, the image clear outside its pixels.
                    const auto& r = p.image->raster();
                    // The mapping runs backwards, from canvas to image, so the rotation is
                    // inverted and the scale divides. At scale 0.5 one canvas pixel spans twice as
                    // many image pixels. The later -0.5 puts whole numbers on image pixel centres.
                    const double c = std::cos(p.rotation), s = std::sin(p.rotation), k = r.pxPerUnit / p.scale;
                    const double sx = (c * dx + s * dy) * k + r.originX - 0.5;
                    const double sy = (-s * dx + c * dy) * k + r.originY - 0.5;
                    // A cast alone rounds towards zero: -0.3 would become 0 and give a negative
                    // weight. With floor it becomes -1 and the fraction is 0.7.
                    const int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
                    const double fx = sx - ix, fy = sy - iy;
                    for (auto [x, y, wgt] : std::vector<std::tuple<int, int, double>>{
                             {ix, iy, (1 - fx) * (1 - fy)}, {ix + 1, iy, fx * (1 - fy)},
                             {ix, iy + 1, (1 - fx) * fy}, {ix + 1, iy + 1, fx * fy}}) {
                        if (x < 0 || y < 0 || x >= r.w || y >= r.h) continue;
                        for (int ch = 0; ch < 4; ++ch)
                            src[ch] += r.rgba[(static_cast<std::size_t>(y) * r.w + x) * 4 + ch] * wgt;
                    }
                }
                double* d = &acc[(static_cast<std::size_t>(j) * w + i) * 4];
                const double sa = src[3] * A;
                // Source-over blending on premultiplied colours. The tint scales the colour only,
                // while the cover over what lies beneath depends on the untinted alpha.
                for (int ch = 0; ch < 3; ++ch) d[ch] = src[ch] * tint[ch] * A + d[ch] * (1 - sa);
                d[3] = sa + d[3] * (1 - sa);
            }
    }
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h, 0);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double* d = &acc[n * 4];
        const double a = std::min(d[3], 1.0);
        // Alpha that would round to 0 leaves the pixel fully clear, which also keeps the division
        // by a below away from zero.
        if (a * 255 < 0.5) continue;
        auto ch = [a](double c) { return static_cast<std::uint32_t>(std::clamp(c / a, 0.0, 1.0) * 255 + 0.5); };
        out[n] = static_cast<std::uint32_t>(a * 255 + 0.5) << 24 | ch(d[0]) << 16 | ch(d[1]) << 8 | ch(d[2]);
    }
    return out;
}

TEST_F(ParticlesTest, BitmapRendererMatchesThePlainWayOfDrawing) {
    auto smoke = ParticleImage::softDot(6, 0x3A3A3A);
    auto steam = ParticleImage::softDot(3, 0xE0F0FF);
    auto flame = ParticleImage::picture("FireImg1");
    auto particle = [](ParticleImagePtr img, double x, double y, double scale, double alpha,
                       std::uint32_t color = 0xFFFFFFFF, double rotation = 0) {
        Particle p;
        p.image = std::move(img);
        p.x = x, p.y = y, p.scale = scale, p.alpha = alpha, p.color = color, p.rotation = rotation;
        return p;
    };
    // Puffs of one colour piled up (some over the edge), a faint one, flames turned and tinted
    // over them, then dots of other colours over the flames; a second emitter draws after the first.
    std::vector<Particle> first = {
        particle(smoke, 40, 50, 4, 0.15),         particle(smoke, 55, 40, 6, 0.12),
        particle(smoke, 5, 90, 3, 0.15),          particle(smoke, 70, 75, 1.5, 1),
        particle(smoke, 45, 45, 8, 0.004),        particle(smoke, 60, 55, 2, 0.1, 0x80FFFFFF),
        particle(flame, 40, 70, 0.5, 1, 0xFFFFCC00, 0.3),
        particle(flame, 52, 64, 0.35, 0.7, 0xC0CC4000, -2.1),
        particle(steam, 44, 62, 2, 0.6),          particle(smoke, 30, 30, 2, 0.5, 0xFF80C0FF),
    };
    std::vector<Particle> second = {particle(flame, 95, 5, 0.6, 1, 0xFFFFFFFF, 1.2),
                                    particle(smoke, 50, 50, 1, 0.3)};
    auto e1 = std::make_shared<Emitter>(), e2 = std::make_shared<Emitter>();
    // The lists are filled by hand and neither emitter is started, so the particles stay exactly
    // where they are put between checks.
    e1->particles() = first;
    e2->particles() = second;
    auto r = std::make_shared<BitmapRenderer>(pf::Rect{0, 0, 100, 100});
    r->addEmitter(e1);
    r->addEmitter(e2);
    // The lambda reads the emitters' lists at the time of each call, so the same check serves
    // after every edit made below.
    auto check = [&](const char* what) {
        SCOPED_TRACE(what);
        std::vector<Particle> all = e1->particles();
        // The lists are joined in the order the emitters were added, since overlapping translucent
        // particles give different colours in another order.
        all.insert(all.end(), e2->particles().begin(), e2->particles().end());
        const auto want = referenceCanvas(all, 100, 100);
        auto d = r->bitmapData();
        int off = 0, shown = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                const std::uint32_t got = d->getPixel32(x, y), ref = want[static_cast<std::size_t>(y) * 100 + x];
                const int ga = got >> 24, ra = ref >> 24;
                shown += ra > 0;
                bool same = std::abs(ga - ra) <= 1;
                // A colour only shows in proportion to its opacity.
                for (int sh = 0; sh < 24 && same && ra > 8; sh += 8)
                    same = std::abs(int((got >> sh) & 0xFF) - int((ref >> sh) & 0xFF)) * ra <= 2 * 255;
                // Every mismatch is counted, but only the first five are printed so that a broken
                // renderer does not flood the log.
                if (!same && ++off <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " got " << std::hex << got << " want " << ref;
            }
        EXPECT_EQ(off, 0);
        // At least this many of the 10000 pixels must be visible, so two blank canvases cannot
        // pass as a match.
        EXPECT_GT(shown, 3000);
    };
    check("all drawn");
    // Moved on: pixels left behind clear again, the rest match.
    for (auto& p : e1->particles()) p.x += 17, p.y -= 9;
    // Only the first emitter is reported as updated below, yet the second one's pictures must
    // vanish from the bitmap as well.
    e2->particles().clear();
    r->emitterUpdated(*e1);
    check("moved");
    // The first six entries are the smoke puffs that share one image; index 6 is the first flame.
    e1->particles().erase(e1->particles().begin() + 6, e1->particles().end());
    r->emitterUpdated(*e1);
    check("smoke only");
}

TEST_F(ParticlesTest, DisplayObjectRendererShowsEachParticleAsItsOwnPicture) {
    pf::Random::instance().seed(11);
    auto snow = std::make_shared<Snowfall>();
    snow->start();
    snow->runAhead(5);
    auto r = std::make_shared<DisplayObjectRenderer>();
    r->addEmitter(snow);
    stage().addChild(r);
    // The flakes were born before the renderer was attached, so addEmitter has to make their
    // pictures at once, without waiting for a frame.
    EXPECT_EQ(r->numChildren(), static_cast<int>(snow->particles().size()));
    frames(30);
    EXPECT_EQ(r->numChildren(), static_cast<int>(snow->particles().size()));
    for (const Particle& p : snow->particles()) {
        // Pictures are looked up by id because a particle's place in the list changes as others
        // die.
        auto obj = r->objectOf(p.id);
        ASSERT_NE(obj, nullptr);
        EXPECT_DOUBLE_EQ(obj->x(), p.x);
        EXPECT_DOUBLE_EQ(obj->y(), p.y);
        EXPECT_DOUBLE_EQ(obj->scaleX(), p.scale);
    }
    // A particle that dies takes its picture with it.
    const std::uint64_t gone = snow->particles().front().id;
    // This is far below the flakes' rectangle, so the next step removes the particle through the
    // ordinary death path.
    snow->particles().front().y = 5000;
    frames(1);
    EXPECT_EQ(r->objectOf(gone), nullptr);
    EXPECT_EQ(r->numChildren(), static_cast<int>(snow->particles().size()));

    snow->stop();
    snow->killAllParticles();
    // No frame runs after the kill, so the renderer must drop its children during the call itself.
    EXPECT_EQ(r->numChildren(), 0);
    EXPECT_EQ(stage().hitTarget(400, 100), &stage());
}

TEST_F(ParticlesTest, ParticleImagesRasterise) {
    auto dot = ParticleImage::softDot(6, 0x404040);
    const auto& r = dot->raster();
    ASSERT_GT(r.w, 0);
    // Opaque in the middle, clear at the rim.
    int cx = static_cast<int>(r.originX), cy = static_cast<int>(r.originY);
    // The raster holds four floats per pixel, row by row, with alpha as the last of the four.
    EXPECT_GT(r.rgba[(cy * r.w + cx) * 4 + 3], 0.9f);
    EXPECT_EQ(r.rgba[(0 * r.w + 0) * 4 + 3], 0.f);

    auto flame = ParticleImage::picture("FireImg1");
    const auto& f = flame->raster();
    // Dividing by pxPerUnit turns raster pixels back into drawing units, so the expected size of
    // 40 holds whatever resolution the raster uses. The origin at 20 is the horizontal middle.
    EXPECT_NEAR(f.w / f.pxPerUnit, 40, 1);
    EXPECT_NEAR(f.originX / f.pxPerUnit, 20, 0.5);
    float most = 0;
    // Starting at 3 and stepping by 4 visits only the alpha values.
    for (std::size_t i = 3; i < f.rgba.size(); i += 4) most = std::max(most, f.rgba[i]);
    EXPECT_GT(most, 0.9f);
}

}  // namespace
