// A save folder on a full disk: what the player does meanwhile stays in the game, the file
// keeps the last state written whole, and the retry on the game's clock, the next change or
// the exit writes it all once there is room again.
#include "Data/SaveCarGame.h"

#include "platform/storage/Storage.h"
#include "support/Headless.h"
#include "support/TinyDisk.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FullDisk : public testing_support::Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        disk_.emplace(dataDir);
        SaveCarGame::resetForTests();
        SaveCarGame::init();
        SaveCarGame::setUpCars();
    }
    void TearDown() override {
        SaveCarGame::resetForTests();
        disk_.reset();
        Headless::TearDown();
    }
    void fillDisk() { disk_->fill(); }
    void freeSpace() { disk_->freeSpace(); }

    std::string fileText() const {
        SaveCarGame::flush();
        std::string s;
        EXPECT_TRUE(pf::storage::readTextFile(dataDir / "gameSettings.xml", s));
        return s;
    }
    struct OnDisk {
        int money = 0;
        std::string cars;
        std::vector<int> scores;
    };
    OnDisk onDisk() const {
        const std::string text = fileText();
        pugi::xml_document d;
        d.load_string(text.c_str());
        OnDisk o{d.child("xml").child("moneyGame").text().as_int(), d.child("xml").child("cars").child_value(), {}};
        for (auto s : d.child("xml").child("scores").children("score")) o.scores.push_back(s.text().as_int());
        return o;
    }
    // Nothing but the save (and the filler) in the folder: no temp file is left by a failed write.
    bool onlyTheSave() const {
        for (auto& e : fs::directory_iterator(dataDir)) {
            const std::string n = e.path().filename().string();
            if (n != "gameSettings.xml" && n != testing_support::TinyDisk::FILLER) return false;
        }
        return true;
    }

    // What f says on stderr, through a pipe (a file size limit would cut a file short).
    template <class F> static auto stderrOf(F f, std::string& said) {
        int p[2];
        EXPECT_EQ(::pipe(p), 0);
        std::fflush(stderr);
        const int saved = ::dup(2);
        ::dup2(p[1], 2);
        ::close(p[1]);
        auto result = f();
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
        char buf[4096];
        for (ssize_t n; (n = ::read(p[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<size_t>(n));
        ::close(p[0]);
        return result;
    }

    std::optional<testing_support::TinyDisk> disk_;
};

TEST_F(FullDisk, APurchaseOnAFullDiskReachesTheFileWholeAtTheRetry) {
    const std::string before = fileText();
    fillDisk();
    ASSERT_TRUE(SaveCarGame::buyCar(2, 1000));
    // The game goes on with the purchase; the file keeps the last whole state.
    EXPECT_TRUE(SaveCarGame::isCarOwned(2));
    EXPECT_EQ(SaveCarGame::moneyGame(), 500);
    EXPECT_TRUE(SaveCarGame::unsaved());
    EXPECT_EQ(fileText(), before);
    EXPECT_TRUE(onlyTheSave());

    advanceMs(SaveCarGame::RETRY_MS + 100);  // a retry while the disk is still full
    EXPECT_EQ(fileText(), before);
    EXPECT_TRUE(onlyTheSave());

    freeSpace();
    frames(1);
    EXPECT_EQ(fileText(), before) << "the retry runs on the game's clock, not at once";
    advanceMs(SaveCarGame::RETRY_MS + 20);
    const OnDisk after = onDisk();
    EXPECT_EQ(after.money, 500);
    EXPECT_EQ(after.cars, "011" + std::string(38, '0')) << "the car and its price land together";
    EXPECT_FALSE(SaveCarGame::unsaved());
    EXPECT_TRUE(onlyTheSave());
}

TEST_F(FullDisk, ARecordSavedBehindTheFrameIsRetriedAndTheExitWritesWhatIsLeft) {
    fillDisk();
    SaveCarGame::setRecord(730, 3);
    EXPECT_TRUE(SaveCarGame::unsaved());
    freeSpace();
    advanceMs(SaveCarGame::RETRY_MS + 20);
    EXPECT_EQ(onDisk().scores.at(3), 730);

    // Full again at the exit: said on one line, and nothing is lost from memory.
    fillDisk();
    SaveCarGame::addMoney(5);
    std::string said;
    EXPECT_FALSE(stderrOf([] { return SaveCarGame::saveAtExit(); }, said));
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find((dataDir / "gameSettings.xml").string()), std::string::npos) << said;
    EXPECT_EQ(onDisk().money, 1500);
    freeSpace();
    EXPECT_TRUE(SaveCarGame::saveAtExit());
    EXPECT_EQ(onDisk().money, 1505);
    EXPECT_EQ(onDisk().scores.at(3), 730);
    EXPECT_TRUE(onlyTheSave());
}

}  // namespace
