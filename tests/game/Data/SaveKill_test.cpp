// The game killed at random moments while it buys, upgrades and finishes levels: every
// restart must find a whole save in which each action landed with both of its changes or
// not at all, every action that returned is kept, and no temp file is left behind.
#include "Data/SaveCarGame.h"

#include "AvtoCatalogue.h"
#include "platform/storage/Storage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int LEVELS = 20;
constexpr int TOP_STAGE = 4;
constexpr int KILLS = 400;
constexpr auto TIME_BUDGET = std::chrono::seconds(12);

// Made-up prices and awards, distinct per car, stage and level, so that the purse tells
// exactly which actions landed.
std::int64_t award(int level) { return 100 * level + 7; }
std::int64_t bonus(int level) { return 500 * level; }
int carPrice(int car) { return 1000 + 37 * car; }
int upgradePrice(int car, int stage) { return 200 * stage + car; }

// What the child shares with the test: where it is when the kill lands.
struct Shared {
    std::atomic<int> ready{0};     // init done
    std::atomic<int> inAction{0};  // inside one of the store's actions
    std::atomic<int> returned{0};  // actions that returned since init
};

struct Progress {
    int money = 0;
    int passed[LEVELS + 1] = {};
    int stage[avto_catalogue::COUNT_CARS + 1] = {};

    static Progress read() {
        Progress p;
        p.money = SaveCarGame::moneyGame();
        for (int l = 1; l <= LEVELS; ++l) p.passed[l] = SaveCarGame::isLevelPassed(l);
        for (int c = 1; c <= avto_catalogue::COUNT_CARS; ++c) p.stage[c] = SaveCarGame::carStage(c);
        return p;
    }
    // Each action adds exactly one to this.
    int actions() const {
        int n = 0;
        for (int l = 1; l <= LEVELS; ++l) n += passed[l];
        for (int c = 2; c <= avto_catalogue::COUNT_CARS; ++c) n += stage[c] > 0;
        for (int c = 1; c <= avto_catalogue::COUNT_CARS; ++c) n += std::max(0, stage[c] - 1);
        return n;
    }
    // The purse these cars, stages and levels must leave.
    std::int64_t expectedMoney() const {
        std::int64_t m = SaveCarGame::NEW_MONEY;
        for (int l = 1; l <= LEVELS; ++l)
            if (passed[l]) m += award(l) + bonus(l);
        for (int c = 1; c <= avto_catalogue::COUNT_CARS; ++c) {
            if (c > 1 && stage[c] > 0) m -= carPrice(c);
            for (int s = 1; s < stage[c]; ++s) m -= upgradePrice(c, s);
        }
        return m;
    }
};

// One action chosen from the saved state; false when there is nothing left to do.
bool nextAction(Shared& shared) {
    const Progress p = Progress::read();
    int level = 0;
    for (int l = LEVELS; l >= 1; --l)
        if (!p.passed[l]) level = l;
    // Alternate between finishing and shopping where both are possible.
    if (level && p.actions() % 2 == 0) {
        shared.inAction = 1;
        SaveCarGame::finishLevel(level, award(level), bonus(level));
        shared.inAction = 0;
        return true;
    }
    for (int c = 1; c <= avto_catalogue::COUNT_CARS; ++c) {
        const bool buy = p.stage[c] == 0;
        const int price = buy ? carPrice(c) : upgradePrice(c, p.stage[c]);
        if (p.stage[c] >= TOP_STAGE || price > p.money) continue;
        shared.inAction = 1;
        const bool done = buy ? SaveCarGame::buyCar(c, price) : SaveCarGame::upgradeCar(c, price);
        shared.inAction = 0;
        if (!done) _exit(3);  // the store refused an action it should take
        return true;
    }
    if (!level) return false;
    shared.inAction = 1;
    SaveCarGame::finishLevel(level, award(level), bonus(level));
    shared.inAction = 0;
    return true;
}

[[noreturn]] void playUntilKilled(Shared& shared) {
    SaveCarGame::resetForTests();
    SaveCarGame::init();
    SaveCarGame::setUpCars();
    SaveCarGame::setUpLevels();
    shared.ready = 1;
    while (nextAction(shared)) ++shared.returned;
    _exit(0);
}

int tempFiles(const fs::path& dir) {
    int n = 0;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(".gameSettings.xml.tmp-", 0) == 0) ++n;
    return n;
}

bool onlyTheSave(const fs::path& dir) {
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename() != "gameSettings.xml") return false;
    return true;
}

TEST(SaveKill, KilledAtItsWritesTheSaveStaysWholeAndFair) {
    const fs::path dir = testing_support::newTempDir("drovetta-kill");
    ASSERT_FALSE(dir.empty());
    setenv("DROVETTA_DATA_DIR", dir.c_str(), 1);

    void* mem = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mem, MAP_FAILED);
    Shared& shared = *new (mem) Shared;

    std::mt19937 rng(20261227);
    const auto start = std::chrono::steady_clock::now();
    int kills = 0, inAction = 0, tempsLeft = 0, tempsFound = 0, games = 1, maxActions = 0;
    double usPerAction = 2000;  // learnt as the children play
    Progress before;
    {
        SaveCarGame::resetForTests();
        SaveCarGame::init();
        before = Progress::read();
    }
    while (kills < KILLS && std::chrono::steady_clock::now() - start < TIME_BUDGET) {
        shared.ready = 0;
        shared.inAction = 0;
        shared.returned = 0;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) playUntilKilled(shared);

        // Most kills land among the child's actions, some during its start.
        const bool early = rng() % 10 == 0;
        const auto forked = std::chrono::steady_clock::now();
        while (!early && !shared.ready) {
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child) FAIL() << "the child ended before init: " << status;
            if (std::chrono::steady_clock::now() - forked > std::chrono::seconds(5)) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                FAIL() << "the child hangs in init";
            }
            std::this_thread::yield();
        }
        const auto played = std::chrono::steady_clock::now();
        std::uniform_real_distribution<double> delay(0, usPerAction * (early ? 1 : 4));
        std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(delay(rng))));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const int returned = shared.returned;
        if (returned > 0) {
            const double us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - played).count();
            usPerAction = 0.8 * usPerAction + 0.2 * (us / returned);
        }
        const bool finished = WIFEXITED(status);
        if (finished) {
            ASSERT_EQ(WEXITSTATUS(status), 0) << "the store refused an affordable action";
        }
        if (!finished) {
            ++kills;
            inAction += shared.inAction;
        }
        const int temps = tempFiles(dir);
        tempsFound += temps;

        // The restarted game.
        SaveCarGame::resetForTests();
        SaveCarGame::init();
        ASSERT_TRUE(onlyTheSave(dir)) << "after kill " << kills << ": a broken save or a temp file is left";
        tempsLeft += tempFiles(dir);
        const Progress after = Progress::read();
        ASSERT_EQ(after.money, after.expectedMoney()) << "after kill " << kills << ": a car for free or an award lost";
        for (int l = 1; l <= LEVELS; ++l) ASSERT_GE(after.passed[l], before.passed[l]) << l;
        for (int c = 1; c <= avto_catalogue::COUNT_CARS; ++c) ASSERT_GE(after.stage[c], before.stage[c]) << c;
        // Every action that returned is on disk; at most the one under way may be too.
        const int landed = after.actions() - before.actions();
        ASSERT_GE(landed, returned);
        ASSERT_LE(landed, returned + 1);
        maxActions = std::max(maxActions, after.actions());

        before = after;
        if (finished) {  // everything bought and passed: a new player
            fs::remove(dir / "gameSettings.xml");
            SaveCarGame::resetForTests();
            SaveCarGame::init();
            before = Progress::read();
            ++games;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("kills %d (%d inside an action, %d leaving a temp file) in %.1f s, %d games, %d actions at most, %.0f us an action\n",
                kills, inAction, tempsFound, seconds, games, maxActions, usPerAction);
    EXPECT_GE(kills, 60) << "too few kills in the time";
    EXPECT_GE(inAction * 2, kills) << "most kills should land during an action";
    EXPECT_GT(tempsFound, 0) << "no kill landed inside a write";
    EXPECT_EQ(tempsLeft, 0);

    SaveCarGame::resetForTests();
    munmap(mem, sizeof(Shared));
    unsetenv("DROVETTA_DATA_DIR");
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
