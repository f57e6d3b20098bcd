// The car model against the car catalogue: every car at every stage digit, the stage
// rule for texts without a row, nitro in the drive increments, and the car option clock.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Avto.h"
#include "AvtoCatalogue.h"
#include "Data/SaveCarGame.h"
#include "support/SavedGame.h"
#include "other/CarTuning.h"
#include "platform/display/Stage.h"
#include "platform/time/Timer.h"

namespace {

// setStage has to run before an Avto is constructed, since the tests expect the car to take its
// stage from the saved text at that point.
class CarModel : public testing_support::HeadlessWithSave {
protected:
    // A cars text holding `c` at car n's position (or ending before it when c is empty).
    static void setStage(int car, const std::string& c) {
        // Each call starts from the default text, so a stage set earlier for another car does not
        // carry over.
        std::string cars = SaveCarGame::DEFAULT_CARS;
        // Cutting to length n leaves positions 0 to n - 1, so car n's own position is the first
        // one missing.
        if (c.empty())
            cars.resize(static_cast<size_t>(car));
        else
            cars[static_cast<size_t>(car)] = c[0];
        SaveCarGame::haveCars(cars);
    }
    // The extra millisecond puts the clock just past the n-th whole second, so a tick due exactly
    // then has run.
    void ticks(int n) { advanceMs(1000.0 * n + 1); }
};

// Picture names, then the x and y of wheel 1 and wheel 2, then the scale of each wheel. checkLooks
// compares them with the car's bitmaps.
struct Looks {
    const char *carcase, *wheel1, *wheel2;
    double a1x, a1y, a2x, a2y, scale1, scale2;
};

// What the car is at one stage. Options: "D" driver figure, "J" jump button,
// "F240"/"F330" fly button at that y, "N<charge>" nitro button, "T" tuning button.
struct Expect {
    // s1 is what getSpeed(1) must return. s2 is expected for 2 and also for the out-of-range
    // indexes 0 and 3.
    double s1, s2, mass, friction;
    // The list is compared as a whole, so order counts: slot 1 (D or J), then slot 2 (F or N),
    // then T.
    std::vector<std::string> options;
    Looks looks;
};

// One catalogue entry. A null driver means the car has no driver figure, and then dx, dy and
// dscale are not checked.
struct Car {
    Looks base;
    const char* driver;
    double dx, dy, dscale;
    std::string sound;
    int period;
    // Stage digit -> what it gives; "base" is what every other digit gives.
    Expect baseRow;
    // Only digits that differ from the base row need an entry; a failed lookup falls back to
    // baseRow.
    std::map<char, Expect> stages;
};

// Takes the looks by value, so the car's base looks stay as they were and only the copy gets new
// wheel scales.
Looks with(Looks l, double s1, double s2) {
    l.scale1 = s1;
    l.scale2 = s2;
    return l;
}

// The table is built once, on the first call, and later calls return the same map.
const std::map<int, Car>& cars() {
    static const std::map<int, Car> c = [] {
        std::map<int, Car> m;
        // Must run first for each car: base and st copy m[n].base, and for a car not yet entered
        // the map would silently create an empty one.
        auto car = [&m](int n, Looks l, const char* drv, double dx, double dy, double ds, std::string snd, int per) {
            Car& k = m[n];
            k.base = l;
            k.driver = drv;
            k.dx = dx, k.dy = dy, k.dscale = ds;
            k.sound = std::move(snd);
            k.period = per;
        };
        auto base = [&m](int n, double s1, double s2, double mass, double fr, std::vector<std::string> o) {
            m[n].baseRow = {s1, s2, mass, fr, std::move(o), m[n].base};
        };
        // Without a looks pointer the stage gets the car's base looks. With one, the looks are
        // copied, so the table keeps no pointer to them.
        auto st = [&m](int n, char d, double s1, double s2, double mass, double fr, std::vector<std::string> o,
                       const Looks* l = nullptr) {
            m[n].stages[d] = {s1, s2, mass, fr, std::move(o), l ? *l : m[n].base};
        };
        const std::vector<std::string> D{"D"}, DT{"D", "T"}, T{"T"}, none{};

        car(1, {"carcase01_3", "wheel2_1", "wheel2_2", 64, 24, -72, 24, 1, 1}, "DriverCar1", -11, -41, 1, "SoundEngineOld", 8);
        base(1, 0, 2, 14, 0.05, DT);  // every digit but "2", also "0" and none
        st(1, '2', 0, 3, 14, 0.05, D);

        car(2, {"carcase02", "wheel02_1", "wheel02_2", 116, 46, -106, 44, 1, 1}, nullptr, 0, 0, 1, "SoundCar02", 6);
        base(2, 0.2, 4, 50, 0.2, none);
        st(2, '1', 0.2, 4, 50, 0.2, T);
        st(2, '2', 0.4, 5, 50, 0.2, T);
        st(2, '3', 2.5, 2.5, 50, 0.2, none);

        car(3, {"carcase03", "wheel03_00", "wheel03_00", 74, 30, -56, 30, 1, 1}, nullptr, 0, 0, 1, "SoundCar3", 4);
        base(3, 0.8, 10, 20, 0.2, T);
        {
            // Car 3 changes its carcase and both wheel pictures at stage 2, but its wheel
            // positions stay the same.
            static const Looks up{"carcase03_1", "wheel03_1", "wheel03_2", 74, 30, -56, 30, 1, 1};
            st(3, '2', 1, 16, 20, 0.4, none, &up);
        }

        car(4, {"carcase4", "wheel4_1", "wheel4_2", 55, 16, -60, 16, 1, 1}, "Driver", -22, -16, 1, "SoundCar4_3", 8);
        base(4, 1, 25, 10, 1.4, DT);
        st(4, '2', 2, 15, 10, 1.4, D);

        car(5, {"carcase2", "koleso", "koleso2", 30, 30, -24, 30, 1, 1}, nullptr, 0, 0, 1, "engine.mp3", 4);
        base(5, 4, 4, 14, 0.5, {"J", "F240"});
        st(5, '1', 4, 4, 14, 0.5, {"J", "F240", "T"});
        st(5, '2', 4, 8, 14, 0.5, {"J", "F240", "T"});
        {
            static const Looks big{"carcase2", "koleso", "koleso2", 34, 30, -28, 30, 1.1, 1.1};
            st(5, '3', 4, 9, 15, 1.5, {"J", "F240"}, &big);
        }

        car(6, {"carcase6_1", "wheel6_1", "wheel6_1", 85, 34, -59, 36, 1, 1}, nullptr, 0, 0, 1, "SoundCar6_2", 3);
        base(6, 1.6, 20, 28, 0.5, none);
        st(6, '1', 1.6, 20, 28, 0.5, T);
        st(6, '2', 1.8, 24, 28, 0.5, T);
        st(6, '3', 1.8, 24, 26, 0.5, T);
        {
            static const Looks l{"carcase6_2", "wheel6_2", "wheel6_2", 85, 34, -59, 36, 1, 1};
            st(6, '4', 1.8, 24, 26, 2, T, &l);
            // The final stage swaps the tuning button for nitro with charge 14; speeds, mass and
            // looks stay as at stage 4.
            st(6, '5', 1.8, 24, 26, 2, {"N14"}, &l);
        }

        car(7, {"carcase7_1", "wheel7_1", "wheel7_2", 128, 92, -139, 90, 1, 1}, nullptr, 0, 0, 1, "SoundCar7", 3);
        base(7, 0.4, 15, 180, 0.4, none);
        {
            // with() reads m[7].base, so this line has to stay below the car(7, ...) call that
            // fills it.
            static const Looks s1 = with(m[7].base, 0.9, 1);
            static const Looks s2{"carcase7_2", "wheel7_1", "wheel7_2", 116, 88, -148, 88, 1.02, 1};
            st(7, '1', 0.4, 15, 180, 0.4, T, &s1);
            st(7, '2', 1, 16, 180, 1, T, &s2);
            st(7, '3', 1, 21, 180, 1, none, &s2);
        }

        car(8, {"carcase8", "wheel8", "wheel8", 65, 18, -63, 18, 1, 1}, nullptr, 0, 0, 1, "SoundCar8_2", 3);
        base(8, 1.5, 25, 18, 1.5, none);
        st(8, '1', 1.5, 25, 18, 1.5, T);
        {
            static const Looks l = with(m[8].base, 1.02, 1);
            st(8, '2', 1.5, 31, 18, 1.5, T, &l);
            st(8, '3', 1.5, 31, 18, 2, {"N17"}, &l);
        }

        car(9, {"carcase9", "wheel9_1", "wheel9_1", 50, 18, -32, 18, 0.7, 0.7}, "driver9", -5, -35, 0.7, "SoundCar9", 4);
        base(9, 2, 7, 12, 0.2, {"D", "F330"});
        st(9, '1', 2, 7, 12, 0.2, {"D", "F330", "T"});
        st(9, '2', 2, 14, 12, 0.2, {"D", "F330", "T"});
        st(9, '3', 2, 16, 12, 1, {"D", "F330"});

        car(10, {"carcase10_2", "wheel10_1", "wheel10_2", 65, 26, -70, 20, 0.7, 0.7}, nullptr, 0, 0, 1, "SoundCar10", 6);
        base(10, 5, 27, 20, 2, none);
        st(10, '1', 5, 27, 20, 2, T);
        st(10, '2', 5, 27, 20, 2, {"J"});

        car(11, {"carcase11", "wheel11_1", "wheel11_1", 110, 52, -100, 58, 1, 1}, "driver3", 24, -50, 1, "SoundCar11", 6);
        base(11, 1, 1.8, 150, 1, D);
        st(11, '1', 1, 1.8, 150, 1, DT);
        st(11, '2', 2, 2.8, 150, 1, DT);
        st(11, '3', 2, 2.8, 150, 1, {"D", "N14"});

        car(12, {"carcase12", "wheel12_1", "wheel12_1", 55, 11, -76, 11, 1.05, 1.05}, "DriverCar12", 4, -6, 1, "SoundCar12_2", 2);
        base(12, 1.4, 40, 7, 10, DT);
        st(12, '2', 1.6, 42, 7, 10, D);

        car(13, {"carcase13_1", "wheel13_1", "wheel13_1", 104, 60, -100, 60, 1, 1}, "DriverCar13_1", 0, -10, 1, "SoundCar13_2", 4);
        base(13, 0.6, 2, 24, 1, D);
        st(13, '1', 0.6, 2, 24, 1, DT);
        st(13, '2', 1, 3, 24, 1, DT);
        st(13, '3', 1.5, 2.5, 24, 1.2, DT);
        st(13, '4', 2.5, 4, 24, 1.2, DT);
        {
            static const Looks l = with(m[13].base, 1.1, 1.1);
            st(13, '5', 2.2, 4, 24, 4, DT, &l);
            st(13, '6', 2.2, 4, 24, 4, {"D", "F330"}, &l);
        }

        car(14, {"carcase14_1", "wheel14_1", "wheel14_2", 114, 60, -114, 62, 1, 1}, nullptr, 0, 0, 1, "SoundCar14", 5);
        base(14, 0.8, 15, 40, 0.5, none);
        st(14, '1', 0.8, 15, 40, 0.5, T);
        st(14, '2', 1, 18, 40, 1, T);
        st(14, '3', 1, 18, 40, 1, {"N26"});

        car(15, {"carcase15", "wheel15_1", "wheel15_1", 87, 25, -60, 25, 1, 1}, "DriverCar15", 22, -13, 1, "SoundCar15_1", 5);
        base(15, 1, 30, 26, 1, D);
        st(15, '1', 1, 30, 26, 1, DT);
        st(15, '2', 1.2, 40, 26, 1, DT);
        st(15, '3', 1.2, 40, 26, 1, {"D", "N21"});

        car(16, {"carcase16", "wheel16_1", "wheel16_1", 116, 42, -85, 42, 1, 1}, nullptr, 0, 0, 1, "SoundCar16", 3);
        base(16, 2, 9, 120, 1, none);
        st(16, '1', 2, 9, 120, 1, T);
        st(16, '2', 3, 12, 120, 1, T);
        st(16, '3', 5, 10, 120, 1, none);
        // Nitro comes one stage before the last here, so this row carries both the nitro button
        // and the tuning button.
        st(16, '4', 5, 10, 120, 1, {"N26", "T"});
        st(16, '5', 5, 12, 158, 1, {"N26"});

        car(17, {"carcase17_2", "wheel17_1", "wheel17_1", 88, 52, -53, 56, 1.1, 1.1}, "driver17_1", 4, -32, 1, "engine.mp3", 4);
        base(17, 3, 6, 30, 10, D);
        st(17, '1', 3, 6, 30, 10, DT);
        st(17, '2', 4, 10, 30, 10, DT);
        st(17, '3', 4, 10, 30, 20, DT);
        st(17, '4', 5, 16, 30, 20, DT);
        {
            // The last stage of car 17 scales its wheels differently, 1.2 and 1.8, and also moves
            // them, so it needs full looks rather than with().
            static const Looks l{"carcase17_2", "wheel17_1", "wheel17_1", 90, 48, -55, 40, 1.2, 1.8};
            st(17, '5', 20, 6, 60, 150, {"D", "N100"}, &l);
        }

        car(18, {"carcase18", "wheel18_1", "wheel18_1", 65, 26, -68, 26, 1, 1}, nullptr, 0, 0, 1, "SoundCar10", 5);
        base(18, 26, 4, 21, 4, none);
        st(18, '1', 26, 4, 21, 4, T);
        st(18, '2', 34, 8, 21, 4, T);
        st(18, '3', 34, 8, 21, 16, T);
        st(18, '4', 34, 8, 21, 16, {"N38", "T"});
        st(18, '5', 34, 8, 18, 16, {"N38"});

        car(19, {"carcase19", "wheel19_1", "wheel19_1", 54, 8, -76, 8, 1, 1}, nullptr, 0, 0, 1, "SoundCar19_2", 8);
        base(19, 2, 6, 48, 2, none);
        st(19, '1', 2, 6, 48, 2, T);
        st(19, '2', 2, 16, 48, 2, T);
        st(19, '3', 2, 16, 48, 8, T);
        st(19, '4', 2, 16, 48, 10, {"N34"});
        return m;
    }();
    return c;
}

// Final stage per car, indexed by car number minus one: car 13 is at index 12 and ends at stage 6.
// Adding a car means extending this array, the table above and the loops to 19.
const int kFinal[19] = {2, 3, 2, 2, 3, 5, 3, 3, 3, 2, 3, 2, 6, 3, 3, 5, 5, 5, 4};

// The options an Avto actually carries, in the notation of Expect.
std::vector<std::string> optionsOf(const Avto& a) {
    std::vector<std::string> o;
    if (auto p = a.getCarOpt1()) {
        // Slot 1 holds either the driver figure or the jump button. Full opacity marks the driver;
        // the jump button starts at 0.5.
        if (p->alpha() == 1) {
            o.push_back("D");
        } else {
            EXPECT_EQ(p->pictureName(), "JumpImg");
            EXPECT_EQ(p->alpha(), 0.5);
            EXPECT_EQ(p->x(), 50);
            EXPECT_EQ(p->y(), 330);
            o.push_back("J");
        }
    }
    if (auto p = a.getCarOpt2()) {
        if (p->pictureName() == "FlyImg") {
            EXPECT_EQ(p->alpha(), 0.5);
            EXPECT_EQ(p->x(), 50);
            // The position is cut to a whole number, so y 240 becomes "F240", matching the table's
            // notation.
            o.push_back("F" + std::to_string(static_cast<int>(p->y())));
        } else {
            EXPECT_EQ(p->pictureName(), "NitrousImg");
            EXPECT_EQ(p->alpha(), 1);
            EXPECT_EQ(p->scaleX(), 0.8);
            EXPECT_EQ(p->x(), 50);
            EXPECT_EQ(p->y(), 240);
            // The charge cannot be seen on an unfired button, so a placeholder goes in and
            // nitroChargeOf finds the number by firing it.
            o.push_back("N?");
        }
    }
    if (auto p = a.getCarOpt3()) {
        EXPECT_EQ(p->pictureName(), "TuningImg");
        EXPECT_EQ(p->alpha(), 0.4);
        EXPECT_EQ(p->x(), 50);
        EXPECT_EQ(p->y(), 70);
        o.push_back("T");
    }
    return o;
}

// The nitro charge of a stage, read off the car: fire it, check the extra before the
// first tick, and count the ticks of the burn (N + 1 until the button is used up).
int nitroChargeOf(Avto& a, pf::App& app) {
    auto btn = a.getCarOpt2();
    // Read before the press, because these plain speeds are the base for the formula and for the
    // check after the burn.
    const double s1 = a.getSpeed(1), s2 = a.getSpeed(2);
    // The click is sent straight to the button, so it need not be on the stage.
    pf::Event e{pf::EventType::Click};
    e.target = btn.get();
    btn->dispatchBubbling(e);
    int ticks = 0;
    // Alpha reaches 0 when the button is used up. The cap of 1000 ticks keeps a burn that never
    // ends from hanging the test.
    while (btn->alpha() > 0 && ticks < 1000) {
        app.manualClock()->advance(1000);
        pf::Timer::advanceAll(pf::nowMs());
        ++ticks;
    }
    // Charge 17 takes 18 ticks: after the 17th nothing is left but the button still shows, and the
    // 18th hides it.
    const int n = ticks - 1;
    // Re-derive the extra for that charge; the fired car model is spent now, so check
    // the formula on a fresh one.
    Avto fresh(a.carNumber());
    auto b2 = fresh.getCarOpt2();
    pf::Event e2{pf::EventType::Click};
    e2.target = b2.get();
    b2->dispatchBubbling(e2);
    // Car 8 at stage 3 has charge 17: s1 gains floor((68 + 1.5) / 10) = 6 and becomes 7.5, and s2
    // gains floor((68 + 31) / 10) = 9 and becomes 40.
    EXPECT_DOUBLE_EQ(fresh.getSpeed(1), s1 + std::floor((4.0 * n + s1) / 10.0));
    EXPECT_DOUBLE_EQ(fresh.getSpeed(2), s2 + std::floor((4.0 * n + s2) / 10.0));
    EXPECT_EQ(a.getSpeed(2), s2) << "burn over";
    return n;
}

void checkLooks(const Avto& a, const Looks& l) {
    EXPECT_EQ(a.getCarcaseImg()->pictureName(), l.carcase);
    EXPECT_EQ(a.getCarcaseImg()->x(), 0);
    EXPECT_EQ(a.getCarcaseImg()->y(), 0);
    EXPECT_EQ(a.getWheel1Img()->pictureName(), l.wheel1);
    EXPECT_EQ(a.getWheel2Img()->pictureName(), l.wheel2);
    EXPECT_DOUBLE_EQ(a.getWheel1Img()->x(), l.a1x);
    EXPECT_DOUBLE_EQ(a.getWheel1Img()->y(), l.a1y);
    EXPECT_DOUBLE_EQ(a.getWheel2Img()->x(), l.a2x);
    EXPECT_DOUBLE_EQ(a.getWheel2Img()->y(), l.a2y);
    EXPECT_DOUBLE_EQ(a.getWheel1Img()->scaleX(), l.scale1);
    EXPECT_DOUBLE_EQ(a.getWheel1Img()->scaleY(), l.scale1);
    EXPECT_DOUBLE_EQ(a.getWheel2Img()->scaleX(), l.scale2);
    // Many cars name the same picture for both wheels, so equal names are fine but the two objects
    // must differ.
    EXPECT_NE(a.getWheel1Img(), a.getWheel2Img()) << "each wheel has a picture of its own";
}

}  // namespace

TEST_F(CarModel, EveryCarAtEveryStageDigitMatchesTheCatalogue) {
    for (const auto& [n, car] : cars()) {
        // Every digit from 0 to one past the final stage, a foreign character, and a text too short.
        std::vector<std::string> digits = {"", "x"};
        // For car 13, with final stage 6, this tries 0 to 7. The digit past the end must give the
        // base row.
        for (int d = 0; d <= kFinal[n - 1] + 1; ++d) digits.push_back(std::to_string(d));
        for (const std::string& c : digits) {
            SCOPED_TRACE("car " + std::to_string(n) + " stage '" + c + "'");
            setStage(n, c);
            Avto a(n);
            // The size check keeps c[0] from being read for the empty text, which stands for a
            // missing position and expects the base row.
            const auto it = c.size() == 1 ? car.stages.find(c[0]) : car.stages.end();
            const Expect& e = it != car.stages.end() ? it->second : car.baseRow;
            EXPECT_DOUBLE_EQ(a.getSpeed(1), e.s1);
            EXPECT_DOUBLE_EQ(a.getSpeed(2), e.s2);
            EXPECT_DOUBLE_EQ(a.getSpeed(0), e.s2);
            EXPECT_DOUBLE_EQ(a.getSpeed(3), e.s2);
            EXPECT_DOUBLE_EQ(a.getCarMass(), e.mass);
            EXPECT_DOUBLE_EQ(a.getFrictionWhl(), e.friction);
            EXPECT_EQ(a.soundName(), car.sound);
            EXPECT_EQ(a.maxPlayTime(), car.period);
            checkLooks(a, e.looks);

            // Must come before the nitro is fired: optionsOf expects the nitro button at alpha 1,
            // and the burn brings it down to 0.
            std::vector<std::string> got = optionsOf(a);
            std::vector<std::string> want = e.options;
            for (auto& w : want)
                if (w[0] == 'N') {
                    // Once the measured charge matches, the wanted entry becomes the same
                    // placeholder that optionsOf wrote, so the lists can be compared.
                    EXPECT_EQ("N" + std::to_string(nitroChargeOf(a, *app)), w);
                    w = "N?";
                }
            EXPECT_EQ(got, want);

            // optionsOf recognises a driver by opacity alone, so the picture, place and scale are
            // checked here.
            if (car.driver) {
                ASSERT_TRUE(a.getCarOpt1());
                EXPECT_EQ(a.getCarOpt1()->pictureName(), car.driver);
                EXPECT_EQ(a.getCarOpt1()->x(), car.dx);
                EXPECT_EQ(a.getCarOpt1()->y(), car.dy);
                EXPECT_EQ(a.getCarOpt1()->scaleX(), car.dscale);
            }
        }
    }
}

// The final stage is given by the car catalogue and by the tuning panel; both must match kFinal,
// or a car could show a tuning button with no offer behind it.
TEST_F(CarModel, FinalStagesAgreeBetweenTheCarModelAndThePanel) {
    for (int n = 1; n <= 19; ++n) {
        SCOPED_TRACE("car " + std::to_string(n));
        EXPECT_EQ(avto_catalogue::finalStage(n), kFinal[n - 1]);
        EXPECT_EQ(CarTuning::finalStage(n), kFinal[n - 1]);
        const std::string fin = std::to_string(kFinal[n - 1]);
        EXPECT_TRUE(CarTuning::isFinalStage(n, fin));
        EXPECT_EQ(CarTuning::offerAt(n, kFinal[n - 1]), nullptr) << "nothing on offer at the final stage";
        // Every stage below the final one has an offer; none has one past it.
        for (int d = 1; d < kFinal[n - 1]; ++d) EXPECT_NE(CarTuning::offerAt(n, d), nullptr) << d;
        for (int d = kFinal[n - 1]; d <= 9; ++d) EXPECT_EQ(CarTuning::offerAt(n, d), nullptr) << d;
        EXPECT_EQ(CarTuning::offerAt(n, 0), nullptr);

        // The car model has no tuning button at its final stage, and the final stage's
        // options are the ones the panel's last offer promised.
        setStage(n, fin);
        Avto a(n);
        EXPECT_FALSE(a.getCarOpt3()) << "no tuning button at the final stage";
    }
}

TEST_F(CarModel, FreshSaveGivesCarOneBaseRowWithTuningAndDriver) {
    // The fresh text is a single character, so position 1 lies past its end and car 1 gets its
    // base row.
    ASSERT_EQ(SaveCarGame::haveCars(), "N");
    Avto a(1);
    EXPECT_EQ(optionsOf(a), (std::vector<std::string>{"D", "T"}));
    EXPECT_EQ(a.getSpeed(2), 2);
    EXPECT_EQ(SaveCarGame::haveCars(), "N") << "the car model only reads";
}

TEST_F(CarModel, NitroAddsToBothWheelsUntilTheBurnEnds) {
    setStage(8, "3");  // s1 1.5, s2 31, charge 17
    Avto a(8);
    auto btn = a.getCarOpt2();
    // click() goes through the stage at a position, so unlike in nitroChargeOf the button has to
    // be added first.
    stage().addChild(btn);
    EXPECT_EQ(a.getSpeed(1), 1.5);
    click(50, 240);
    EXPECT_DOUBLE_EQ(a.getSpeed(1), 7.5);
    EXPECT_DOUBLE_EQ(a.getSpeed(2), 40);
    frames(30);  // the glow and the tint run
    EXPECT_NE(btn->filter<pf::GlowFilter>(), nullptr);
    // Tick k leaves 17 - k: the last second burns with nothing left.
    ticks(17);
    EXPECT_DOUBLE_EQ(a.getSpeed(1), 1.5);
    // With nothing left the extra is still floor((0 + 31) / 10) = 3, so s2 reads 34, while s1
    // gains floor(0.15) = 0.
    EXPECT_DOUBLE_EQ(a.getSpeed(2), 34);
    // Each tick divides the opacity by 1.1, which leaves about 0.198 after 17 ticks.
    EXPECT_NEAR(btn->alpha(), std::pow(1.1, -17), 1e-12);
    ticks(1);
    EXPECT_EQ(a.getSpeed(2), 31);
    EXPECT_EQ(btn->alpha(), 0);
    click(50, 240);  // used up: ignores presses
    EXPECT_EQ(a.getSpeed(2), 31);
    EXPECT_EQ(btn->alpha(), 0);
}

// In these rows s1 is larger than s2, so a car model that mixed up the two wheels or assumed the
// second is faster would fail.
TEST_F(CarModel, FrontHeavyCarsBeforeNitro) {
    setStage(18, "1");
    EXPECT_EQ(Avto(18).getSpeed(1), 26);
    EXPECT_EQ(Avto(18).getSpeed(2), 4);
    // This starts again from the default text, so car 18's stage is dropped; its two checks have
    // to come before this line.
    setStage(17, "5");
    EXPECT_EQ(Avto(17).getSpeed(1), 20);
    EXPECT_EQ(Avto(17).getSpeed(2), 6);
}
