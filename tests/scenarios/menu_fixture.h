#pragma once
// A started main menu on the headless app, with helpers to find its parts by name.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Data/SaveCarGame.h"
#include "Drovetta.h"
#include "levels/LevelTemplate.h"
#include "other/GameExit.h"
#include "other/MenuMusic.h"
#include "platform/ads/BannerAd.h"
#include "platform/display/SimpleButton.h"
#include "platform/display/TextField.h"
#include "platform/sound/Sound.h"
#include "support/Headless.h"

namespace menu_testing {

// Stands in for a level: closes the way a level does (alpha 0, then leaves its owner).
class StandInLevel : public pf::Sprite {
public:
    StandInLevel(int level, int car) : level(level), car(car) {
        graphics().beginFill(0x334455, 1);
        graphics().drawRect(0, 0, 800, 450);
        graphics().endFill();
    }
    void close() {
        setAlpha(0);
        removeFromParent();
    }
    int level, car;
};

class MenuTest : public testing_support::Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        SaveCarGame::resetForTests();
        pf::ads::reset();
        Drovetta::setLevelMaker([this](int level, int car) {
            auto l = std::make_shared<StandInLevel>(level, car);
            levels.push_back(l);
            return l;
        });
    }
    void TearDown() override {
        Drovetta::setLevelMaker(nullptr);
        menu.reset();
        levels.clear();
        Headless::TearDown();
        SaveCarGame::resetForTests();
    }

    // Progress of a returning player, written before the game starts.
    void seedPassed(const std::vector<int>& passed, int money = SaveCarGame::NEW_MONEY) {
        SaveCarGame::init();
        for (int n : passed) SaveCarGame::setLevelPassed(n);
        SaveCarGame::moneyGame(money);
    }

    void startMenu() {
        menu = startDrovetta(*app);
        frames(1);
    }

    template <class T = pf::DisplayObject>
    std::shared_ptr<T> child(const std::string& name) const {
        for (auto& c : menu->children())
            if (c->name == name) return std::dynamic_pointer_cast<T>(c);
        return nullptr;
    }
    int countNamed(const std::string& name) const {
        int n = 0;
        for (auto& c : menu->children()) n += c->name == name;
        return n;
    }
    template <class T>
    int countOf() const {
        int n = 0;
        for (auto& c : menu->children()) n += std::dynamic_pointer_cast<T>(c) != nullptr;
        return n;
    }
    pf::SimpleButtonPtr levelBtn(int n) const { return child<pf::SimpleButton>("levelBtn" + std::to_string(n)); }
    int levelButtonCount() const {
        int c = 0;
        for (int n = 1; n <= Drovetta::COUNT_L; ++n) c += countNamed("levelBtn" + std::to_string(n));
        return c;
    }
    static bool tinted(const pf::DisplayObjectPtr& b) {
        for (auto& f : b->filters())
            if (std::holds_alternative<pf::ColorMatrixFilter>(f)) return true;
        return false;
    }
    // Stage centre of a level button's picture (the row may have been dragged).
    pf::Point levelBtnCentre(int n) const {
        auto b = levelBtn(n);
        pf::Rect r = b->getBounds(nullptr);
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    void clickLevel(int n) {
        pf::Point p = levelBtnCentre(n);
        click(p.x, p.y);
    }
    void clickStart() { click(670, 285); }
    std::shared_ptr<StandInLevel> lastLevel() const { return levels.empty() ? nullptr : levels.back(); }
    std::shared_ptr<GameExit> exitDialog() const { return child<GameExit>("gameExit"); }

    // The save file's text as it is on disk.
    std::string savedFile() const {
        SaveCarGame::flush();  // a record is saved behind the frame
        std::ifstream in(dataDir / "gameSettings.xml");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    std::shared_ptr<Drovetta> menu;
    std::vector<std::shared_ptr<StandInLevel>> levels;
};

// The main menu with the real level factory.
class RealLevelsTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        Drovetta::setLevelMaker(nullptr);
    }
    // The ordinary level the menu is running, if any.
    std::shared_ptr<LevelTemplate> runningLevel() const {
        for (auto& c : menu->children())
            if (auto l = std::dynamic_pointer_cast<LevelTemplate>(c)) return l;
        return nullptr;
    }
};

}  // namespace menu_testing
