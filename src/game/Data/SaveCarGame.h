#pragma once

#include <cstddef>
#include <cstdint>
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
    // "N": the text has not been set up yet; the first look of the car shop (cars) or of the
    // main menu or level HUD (levels) writes the default over it.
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

    // ---- What the screens and levels ask and do. Each action is one rewrite of the
    // file, so that a kill during it leaves both of its changes or neither. ----

    // The first look of the car shop (cars) and of the main menu or level HUD (levels):
    // the default text written over "N"; nothing when the text is set up already.
    static void setUpCars();
    static void setUpLevels();

    // The readers of car positions take "N" as DEFAULT_CARS (car 1 owned at stage 1).
    // Car n's stage character as saved: "" where the cars text is too short.
    static std::string carStageChar(int car);
    // Tuning stage of car n: its digit, 0 where there is none.
    static int carStage(int car);
    // Whether car n's position holds anything but "0" (past the end: no).
    static bool isCarOwned(int car);
    // Buys catalogue car n for `price`: its stage "1" and the purse less the price, in one
    // rewrite. False, and nothing changes, for a car already owned, a car the text has no
    // position for, or a purse below the price.
    static bool buyCar(int car, int price);
    // Raises owned car n's stage by one for `price`, in one rewrite. False, and nothing
    // changes, for a car not owned, a stage that is not a digit 1 to 8, or a purse below the price.
    static bool upgradeCar(int car, int price);

    // Whether ordinary level n is flagged passed ("N" or past the end: no).
    static bool isLevelPassed(int level);
    struct Finish {
        bool firstPass = false;  // the flag was set now and the bonus paid
        int purse = 0;           // the purse after the award
    };
    // Ordinary level n (1 to 79) finished: the award and, at its first finish, the passed flag
    // and the first-pass bonus, in one rewrite. The purse is kept within int.
    static Finish finishLevel(int level, std::int64_t award, std::int64_t firstPassBonus);
    // The purse plus `amount`, kept within int, in one rewrite; gives the new purse.
    static int addMoney(std::int64_t amount);

    // A distance record beaten during a run, saved behind the frame so that its rewrite every
    // second never holds a frame up; every other write waits for it. Slots past 51 are ignored.
    static void setRecord(int value, unsigned int slot);
    // Waits until a record being saved behind the frame is on disk.
    static void flush();

    // A write that fails (a full disk) keeps the file as it was and the whole state in memory;
    // the next change writes it all again, and so does a retry this long after, on the game's
    // clock, again and again until a write lands.
    static constexpr double RETRY_MS = 3000;
    // Whether the newest write failed, so that the file lacks some of the state (after waiting
    // for a record being saved behind the frame).
    static bool unsaved();
    // At the game's exit: writes the state that a failed write left unsaved. False, said on
    // one line on stderr, when that write fails too.
    static bool saveAtExit();

    // The record of one slot (0 for a slot past 51); the first look makes and saves 52 zeros,
    // as lastScores does.
    static int record(unsigned int slot);

    // For tests and tools that set a player up: writes stage (0 to 9) at car n's position,
    // keeping the text's length (nothing for a position the text lacks).
    static void setCarStage(int car, int stage);
    // For tests and tools: flags level n as passed; "N" starts from DEFAULT_LEVELS.
    static void setLevelPassed(int level);

    // A save file larger than this is not one of ours: it is kept aside unread.
    static constexpr std::size_t MAX_FILE_BYTES = 1 << 20;

    // Back to the state before init(): nothing read, nothing written.
    static void resetForTests();
};
