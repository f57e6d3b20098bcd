// One physics step of a busy scene through our layer, against a bare Chipmunk step of the same scene
// with the same sub-steps: 300 dynamic bodies (boxes and circles, and a car on soft joints) on static
// ground. Prints both times and their ratio at the end.

#include <benchmark/benchmark.h>

#include <chipmunk/chipmunk.h>

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <chrono>
#include <map>
#include <string>

#include "platform/physics/Space.h"

using namespace pf::phys;

namespace {

constexpr int kLooseBodies = 297;  // plus the car's three
constexpr int kSettleSteps = 240;
int gLayerSubSteps = Space::kBaseSubSteps;

// Where loose body i starts, its size and kind: rows of boxes and circles above the ground.
struct Loose {
    double x, y, size;
    bool circle;
    bool steel;
};

Loose loose(int i) {
    const int perRow = 50;
    const double x = -1100 + 44.0 * (i % perRow) + (i / perRow % 2) * 11;
    const double y = 350 - 46.0 * (i / perRow);
    return {x, y, 18.0 + (i * 7) % 12, i % 3 == 0, i % 4 == 1};
}

// --- through the layer ------------------------------------------------------------------------

struct LayerScene {
    Space space;
    LayerScene() {
        auto ground = Body::create(BodyType::Static);
        ground->addShape(Shape::rect(-1500, 390, 3000, 80));
        space.add(ground);
        for (int i = 0; i < kLooseBodies; ++i) {
            const Loose l = loose(i);
            auto b = Body::create(BodyType::Dynamic, l.x, l.y);
            const Material m = l.steel ? Material::steel() : Material::wood();
            if (l.circle) b->addShape(Shape::circle(l.size / 2, m));
            else b->addShape(Shape::box(l.size, l.size, m));
            space.add(b);
        }
        auto carcase = Body::create(BodyType::Dynamic, 1300, 250);
        carcase->addShape(Shape::box(170, 42, Material::wood()));
        carcase->setMass(20);
        space.add(carcase);
        Material tyre = Material::rubber();
        tyre.dynamicFriction = 2;
        for (double dx : {60.0, -60.0}) {
            auto wheel = Body::create(BodyType::Dynamic, 1300 + dx, 274);
            wheel->addShape(Shape::circle(22, tyre));
            space.add(wheel);
            auto joint = PivotJoint::create(carcase, wheel, {dx, 24}, {0, 0});
            joint->setSoft();
            joint->setIgnoreCollision(true);
            space.add(joint);
        }
        for (int i = 0; i < kSettleSteps; ++i) space.step();
    }
};

void BM_LayerStep(benchmark::State& state) {
    LayerScene scene;
    for (auto _ : state) scene.space.step();
    gLayerSubSteps = scene.space.lastSubSteps();
    state.counters["substeps"] = gLayerSubSteps;
}

// --- bare Chipmunk ----------------------------------------------------------------------------
// The same scene in plain Chipmunk: a mirror of the layer's settled scene (bodies, shapes, masses,
// positions and velocities, in the same order), with Chipmunk's own pivots and contact rules. Letting
// bare Chipmunk settle on its own would not do: without rolling friction its circles keep rolling, and
// a busier scene costs more.

struct BareScene {
    cpSpace* space = cpSpaceNew();
    std::vector<cpBody*> bodies;
    std::vector<cpShape*> shapes;
    std::vector<cpConstraint*> joints;
    int subSteps;

    BareScene(const Space& from, int n) : subSteps(n) {
        cpSpaceSetIterations(space, 10);
        cpSpaceSetGravity(space, cpv(0, 900));
        cpSpaceSetCollisionSlop(space, 0.1);
        std::map<const Body*, cpBody*> mirror;
        for (const BodyPtr& b : from.bodies()) {
            cpBody* body = b->type() == BodyType::Static ? cpSpaceGetStaticBody(space) : cpBodyNew(0, 0);
            if (b->type() != BodyType::Static) {
                cpSpaceAddBody(space, body);
                bodies.push_back(body);
            }
            for (const Shape& sh : b->shapes()) {
                cpShape* s;
                if (sh.kind == Shape::Kind::Circle) {
                    s = cpCircleShapeNew(body, sh.radius, cpv(sh.centre.x, sh.centre.y));
                } else {
                    std::vector<cpVect> verts;
                    for (const Vec2& v : sh.vertices) verts.push_back(cpv(v.x, v.y));
                    s = cpPolyShapeNew(body, int(verts.size()), verts.data(), cpTransformIdentity, 0);
                }
                // Chipmunk multiplies the coefficients: square roots give sqrt(fA fB) again.
                cpShapeSetElasticity(s, std::sqrt(std::max(0.0, sh.material.elasticity)));
                cpShapeSetFriction(s, std::sqrt(sh.material.staticFriction));
                if (b->type() == BodyType::Dynamic) cpShapeSetDensity(s, sh.material.density / 1000);
                cpSpaceAddShape(space, s);
                shapes.push_back(s);
            }
            if (b->type() == BodyType::Dynamic) {
                if (b->massIsExplicit()) cpBodySetMass(body, b->mass());
                cpBodySetPosition(body, cpv(b->x(), b->y()));
                cpBodySetAngle(body, b->rotation());
                cpBodySetVelocity(body, cpv(b->velocity().x, b->velocity().y));
                cpBodySetAngularVelocity(body, b->angularVelocity());
            }
            mirror[b.get()] = body;
        }
        for (const JointPtr& j : from.joints()) {
            cpConstraint* c = cpPivotJointNew2(mirror[j->bodyA().get()], mirror[j->bodyB().get()],
                                               cpv(j->anchorA().x, j->anchorA().y), cpv(j->anchorB().x, j->anchorB().y));
            cpConstraintSetCollideBodies(c, j->ignoreCollision() ? cpFalse : cpTrue);
            cpSpaceAddConstraint(space, c);
            joints.push_back(c);
        }
        for (int i = 0; i < 30; ++i) step();  // contact caches, as the layer's scene has them
    }
    ~BareScene() {
        for (cpConstraint* j : joints) {
            cpSpaceRemoveConstraint(space, j);
            cpConstraintFree(j);
        }
        for (cpShape* s : shapes) {
            cpSpaceRemoveShape(space, s);
            cpShapeFree(s);
        }
        for (cpBody* b : bodies) {
            cpSpaceRemoveBody(space, b);
            cpBodyFree(b);
        }
        cpSpaceFree(space);
    }
    void step() {
        const double h = (1.0 / 60.0) / subSteps;
        for (int i = 0; i < subSteps; ++i) cpSpaceStep(space, h);
    }
};

void BM_BareChipmunkStep(benchmark::State& state) {
    LayerScene settled;
    BareScene scene(settled.space, settled.space.plannedSubSteps());
    for (auto _ : state) scene.step();
    state.counters["substeps"] = scene.subSteps;
}

// Other work on the machine makes single runs noisy: several repetitions, compared by their medians.
BENCHMARK(BM_LayerStep)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_BareChipmunkStep)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// Keeps each benchmark's median time per iteration over its repetitions for the closing line.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::vector<double>> microseconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                microseconds[r.run_name.function_name].push_back(r.real_accumulated_time / r.iterations * 1e6);
        }
    }
    double median(const std::string& name) {
        auto& v = microseconds[name];
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
};

// The two scenes stepped in alternating blocks, so that both meet the same load on a busy machine;
// returns the median microseconds per step of each.
std::pair<double, double> interleaved(int rounds, int stepsPerBlock) {
    LayerScene layer;
    BareScene bare(layer.space, layer.space.plannedSubSteps());
    std::vector<double> layerTimes, bareTimes;
    auto time = [&](auto&& step) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < stepsPerBlock; ++i) step();
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / stepsPerBlock;
    };
    for (int r = 0; r < rounds; ++r) {
        if (r % 2) {
            layerTimes.push_back(time([&] { layer.space.step(); }));
            bareTimes.push_back(time([&] { bare.step(); }));
        } else {
            bareTimes.push_back(time([&] { bare.step(); }));
            layerTimes.push_back(time([&] { layer.space.step(); }));
        }
    }
    std::sort(layerTimes.begin(), layerTimes.end());
    std::sort(bareTimes.begin(), bareTimes.end());
    return {layerTimes[layerTimes.size() / 2], bareTimes[bareTimes.size() / 2]};
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double layer = reporter.median("BM_LayerStep");
    const double bare = reporter.median("BM_BareChipmunkStep");
    if (layer > 0 && bare > 0) {
        std::printf("median: layer step %.1f us, bare Chipmunk step %.1f us, ratio %.3f (limit 1.3), %d sub-steps\n",
                    layer, bare, layer / bare, gLayerSubSteps);
    }
    const auto [layerStep, bareStep] = interleaved(20, 30);
    std::printf("interleaved median: layer step %.1f us, bare Chipmunk step %.1f us, ratio %.3f (limit 1.3)\n", layerStep,
                bareStep, layerStep / bareStep);
    return 0;
}
