#pragma once
// Ordinary levels on the headless app: building one with a car, holding the pedals, and
// finding pictures and texts in the display tree.
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Data/SaveCarGame.h"
#include "levels/LevelFactory.h"
#include "levels/LevelTemplate.h"
#include "platform/ads/BannerAd.h"
#include "platform/display/TextField.h"
#include "support/Headless.h"

namespace level_testing {

constexpr double GAS_X = 720, GAS_Y = 424;
constexpr double BRAKE_X = 570, BRAKE_Y = 424;
constexpr double MENU_X = 70, MENU_Y = 426;

// Every object of a subtree, depth first.
inline void forEach(const pf::DisplayObjectPtr& root, const std::function<void(const pf::DisplayObjectPtr&)>& fn) {
    fn(root);
    if (auto* s = root->asSprite())
        for (auto& c : s->children()) forEach(c, fn);
}
inline std::shared_ptr<pf::Bitmap> findPicture(const pf::DisplayObjectPtr& root, const std::string& name) {
    std::shared_ptr<pf::Bitmap> found;
    forEach(root, [&](const pf::DisplayObjectPtr& o) {
        if (auto b = std::dynamic_pointer_cast<pf::Bitmap>(o); b && !found && b->pictureName() == name) found = b;
    });
    return found;
}
// All text shown under root, joined by new lines.
inline std::string allText(const pf::DisplayObjectPtr& root) {
    std::string s;
    forEach(root, [&](const pf::DisplayObjectPtr& o) {
        if (auto t = std::dynamic_pointer_cast<pf::TextField>(o)) s += t->text() + "\n";
    });
    return s;
}
// The whole number that follows `label` in text, or -1.
inline long numberAfter(const std::string& text, const std::string& label) {
    auto p = text.find(label);
    if (p == std::string::npos) return -1;
    return std::strtol(text.c_str() + p + label.size(), nullptr, 10);
}
// How many world pictures show each library picture.
inline std::map<std::string, int> worldCensus(const LevelTemplate& l) {
    std::map<std::string, int> m;
    forEach(l.world(), [&](const pf::DisplayObjectPtr& o) {
        if (auto b = std::dynamic_pointer_cast<pf::Bitmap>(o)) ++m[b->pictureName()];
    });
    return m;
}

class LevelTest : public testing_support::Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        SaveCarGame::resetForTests();
        pf::ads::reset();
        SaveCarGame::init();
    }
    void TearDown() override {
        level.reset();
        stage().removeChildren();
        Headless::TearDown();
        SaveCarGame::resetForTests();
    }

    // Owns car n at its base stage.
    static void ownCar(int car) {
        if (!SaveCarGame::isCarOwned(car)) SaveCarGame::setCarStage(car, 1);
    }

    std::shared_ptr<LevelTemplate> start(int levelNumber, int car) {
        ownCar(car);
        auto sprite = createLevel(levelNumber, car);
        level = std::dynamic_pointer_cast<LevelTemplate>(sprite);
        if (level) stage().addChild(level);
        frames(1);
        return level;
    }

    // Frames until the attempt reaches its finish line or the time runs out; returns game seconds.
    double driveToFinish(double maxSeconds) {
        int n = 0;
        const int limit = static_cast<int>(maxSeconds * 60);
        while (n < limit && !level->finishedAttempt()) {
            frames(1);
            ++n;
        }
        return n / 60.0;
    }

    void holdGas() { press(GAS_X, GAS_Y); }
    // The R key, and the frame that acts on it.
    void restart() {
        key(pf::Input::R_KEY);
        frames(1);
    }
    // Moves the whole car by dx, at rest.
    void moveCar(double dx) {
        for (const auto& b : {level->carcase(), level->wheel1(), level->wheel2(), level->driver()}) {
            if (!b) continue;
            b->setPosition(b->x() + dx, b->y());
            b->setVelocity(0, 0);
            b->setAngularVelocity(0);
        }
    }
    void liftFinger(double x = GAS_X, double y = GAS_Y) { release(x, y); }
    // Readings given to one of the level's chests as its chest hook passes them on: what they
    // paid in all, whether it broke, and that a broken chest pays nothing more.
    void readChest(ChestSet::Chest& chest, const std::vector<double>& readings, int paid, bool broken) {
        auto& chests = level->chests();
        const int purse = SaveCarGame::moneyGame();
        for (double r : readings) chests.read(chest, r, level->carcaseImg());
        EXPECT_EQ(SaveCarGame::moneyGame() - purse, paid);
        EXPECT_EQ(chest.broken, broken);
        if (!broken) return;
        EXPECT_EQ(chest.body, nullptr);
        EXPECT_EQ(chest.img->alpha(), 0.0);
        chests.read(chest, 1e9, level->carcaseImg());  // nothing more comes from it
        EXPECT_EQ(SaveCarGame::moneyGame() - purse, paid);
    }

    std::shared_ptr<LevelTemplate> level;
};

}  // namespace level_testing
