#pragma once

#include <string>
#include <vector>

// The player's progress (purse, cars with their tuning stage, passed levels,
// distance records), kept in gameSettings.xml in the private data directory.
// Static members only; every change rewrites the whole file atomically.
//
// Before init() the store holds the new-player document in memory and writes
// nothing, so that stray use cannot touch a real save file.
class SaveCarGame {
public:
    SaveCarGame() = delete;

    static constexpr int SCORES_COUNT = 52;
    static constexpr int CARS_LENGTH = 41;
    static constexpr int LEVELS_LENGTH = 80;
    static constexpr int NEW_MONEY = 1500;
    // "N": the text has not been set up yet; its readers write the default over it.
    static constexpr const char* NOT_SET = "N";
    static const std::string DEFAULT_CARS;    // "0", "1", 39 x "0": only car 1 owned
    static const std::string DEFAULT_LEVELS;  // "1", 79 x "0": nothing passed

    // Opens (or creates) the save file in the data directory. Calling it again
    // drops the state in memory and reads the file afresh.
    static void init();

    static int moneyGame();
    static void moneyGame(int value);

    static std::string haveCars();
    static void haveCars(const std::string& value);

    static std::string saveLevel();
    static void saveLevel(const std::string& value);

    // The 52 record slots; makes and saves 52 zeros the first time there are none.
    static std::vector<int> lastScores();
    // Slots past 51 are ignored.
    static void setNewScore(int value, unsigned int slot);

    // Tuning stage of car n: its digit in haveCars, 0 where there is none.
    static int carStage(int car);
    // Writes stage (0 to 9) at car n's position in haveCars, keeping the text's length
    // (nothing for a position the text lacks);
    // a text still "N" starts from DEFAULT_CARS.
    static void setCarStage(int car, int stage);
    // Whether ordinary level n is flagged passed in saveLevel ("N" or past the end: no).
    static bool isLevelPassed(int level);
    // Flags level n as passed; a text still "N" starts from DEFAULT_LEVELS.
    static void setLevelPassed(int level);

    // Back to the state before init(): nothing read, nothing written.
    static void resetForTests();
};
