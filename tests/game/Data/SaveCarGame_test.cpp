/*
 * Checks the player's save by driving SaveCarGame's static calls and comparing the exact bytes of
 * gameSettings.xml. The fixture points DROVETTA_DATA_DIR at a temp folder of its own, put() plants
 * a file there, init() loads it, and document() builds the text expected afterwards. The store's
 * state is static and outlives a test, so resetForTests() runs around each one, and
 * resetForTests() followed by init() also stands for a restart of the game. The tests of the
 * player's actions use a derived fixture that compares inodes too, which tells a rewrite with
 * equal bytes from no write.
 */
#include "Data/SaveCarGame.h"

#include "platform/storage/Storage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Written out in full, so a check against it does not lean on document(). "N" marks a text that is
// not set up yet, which the store keeps apart from the default text of zeros and ones.
const char* const NEW_PLAYER_FILE =
    "<xml>\n"
    "  <moneyGame>1500</moneyGame>\n"
    "  <cars>N</cars>\n"
    "  <levels>N</levels>\n"
    "  <scores />\n"
    "</xml>\n";

// The file as the store must print it.
std::string document(const std::string& money, const std::string& cars, const std::string& levels,
                     const std::vector<int>& scores) {
    // The texts go in as they are given, with no escaping: a caller that expects escaped
    // characters passes them already escaped. The purse is a string too, so the caller decides its
    // exact spelling.
    std::string s = "<xml>\n  <moneyGame>" + money + "</moneyGame>\n  <cars>" + cars +
                    "</cars>\n  <levels>" + levels + "</levels>\n";
    // An empty list and a list of 52 zeros print differently. That lets a test tell a save whose
    // records were never looked at from one where the first look has filled them in.
    if (scores.empty()) {
        s += "  <scores />\n";
    } else {
        s += "  <scores>\n";
        for (int v : scores) s += "    <score>" + std::to_string(v) + "</score>\n";
        s += "  </scores>\n";
    }
    return s + "</xml>\n";
}

// One entry for each record slot, 0 to 51.
std::vector<int> zeros() { return std::vector<int>(52, 0); }

class SaveCarGameTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = testing_support::newTempDir("drovetta-save");
        // A fatal failure here returns before the variable is changed, and googletest then skips
        // the test body, so no test runs against a folder that was not made for it.
        ASSERT_FALSE(dir_.empty());
        const char* old = std::getenv("DROVETTA_DATA_DIR");
        // Copied at once, because the pointer from getenv may no longer hold after setenv on the
        // same name.
        if (old) oldDataDir_ = old;
        // Kept apart from the text, since a variable set to an empty string is not the same as one
        // that is unset, and TearDown has to bring back the right one.
        hadDataDir_ = old != nullptr;
        setenv("DROVETTA_DATA_DIR", dir_.c_str(), 1);
        SaveCarGame::resetForTests();
    }
    void TearDown() override {
        SaveCarGame::resetForTests();
        if (hadDataDir_) setenv("DROVETTA_DATA_DIR", oldDataDir_.c_str(), 1);
        else unsetenv("DROVETTA_DATA_DIR");
        // The error_code overload keeps a failed clean-up from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path file() const { return dir_ / "gameSettings.xml"; }
    std::string fileText() const {
        std::string s;
        // readTextFile leaves s alone when it fails, so the caller then compares against an empty
        // string and the failed read is reported as well.
        EXPECT_TRUE(pf::storage::readTextFile(file(), s));
        return s;
    }
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before the caller goes on to init(). Binary mode keeps odd bytes and line ends as given.
    void put(const std::string& text) const { std::ofstream(file(), std::ios::binary) << text; }
    std::vector<std::string> names() const {
        std::vector<std::string> n;
        for (auto& e : fs::directory_iterator(dir_)) n.push_back(e.path().filename().string());
        // A directory is listed in no fixed order, so the names are sorted to compare with a
        // written list. Names with a leading dot are listed too, so a forgotten temp file makes
        // the comparison fail.
        std::sort(n.begin(), n.end());
        return n;
    }

    fs::path dir_;
    std::string oldDataDir_;
    bool hadDataDir_ = false;
};

TEST_F(SaveCarGameTest, NewPlayerGetsTheExactDefaultDocument) {
    SaveCarGame::init();
    EXPECT_EQ(fileText(), NEW_PLAYER_FILE);
    EXPECT_EQ(SaveCarGame::moneyGame(), 1500);
    EXPECT_EQ(SaveCarGame::haveCars(), "N");
    EXPECT_EQ(SaveCarGame::saveLevel(), "N");
    EXPECT_EQ(names(), std::vector<std::string>{"gameSettings.xml"});

    // The first look at the records makes and saves 52 zeros.
    EXPECT_EQ(SaveCarGame::lastScores(), zeros());
    EXPECT_EQ(fileText(), document("1500", "N", "N", zeros()));
}

// Reads the file straight after each change, with no closing call in between, so a change held
// back in memory shows up at its own step.
TEST_F(SaveCarGameTest, EveryChangeIsInTheFileBeforeTheCallReturns) {
    SaveCarGame::init();
    std::vector<int> scores = zeros();
    scores[3] = 730;
    const std::string cars = SaveCarGame::DEFAULT_CARS;
    const std::string levels = "11" + std::string(78, '0');

    struct Step {
        const char* what;
        std::function<void()> change;
        std::string expected;
    };
    // The steps build on each other and their order matters: each expected document holds all that
    // the earlier steps set. The scores stay an empty list until the first record, which makes 52
    // slots with 730 in slot 3. The later entries copy scores and put 9 in slot 51, so the shared
    // list stays as the earlier entries need it. Slot 52 is the first one outside, and its step
    // expects the same document as the step before.
    const std::vector<Step> steps = {
        {"purse", [] { SaveCarGame::moneyGame(1410); }, document("1410", "N", "N", {})},
        {"cars", [&] { SaveCarGame::haveCars(cars); }, document("1410", cars, "N", {})},
        {"levels", [&] { SaveCarGame::saveLevel(levels); }, document("1410", cars, levels, {})},
        {"record on an empty list", [] { SaveCarGame::setNewScore(730, 3); },
         document("1410", cars, levels, scores)},
        {"purse below zero is stored as it is", [] { SaveCarGame::moneyGame(-25); },
         document("-25", cars, levels, scores)},
        {"last slot", [&] { SaveCarGame::setNewScore(9, 51); },
         [&] { auto s = scores; s[51] = 9; return document("-25", cars, levels, s); }()},
        {"slot past the end is ignored", [] { SaveCarGame::setNewScore(5, 52); },
         [&] { auto s = scores; s[51] = 9; return document("-25", cars, levels, s); }()},
        {"text that needs escaping", [] { SaveCarGame::haveCars("0<&>"); },
         [&] { auto s = scores; s[51] = 9; return document("-25", "0&lt;&amp;&gt;", levels, s); }()},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(fileText(), step.expected);
    }
    EXPECT_EQ(SaveCarGame::haveCars(), "0<&>");
    EXPECT_EQ(SaveCarGame::lastScores()[3], 730);
    EXPECT_EQ(names(), std::vector<std::string>{"gameSettings.xml"});  // no temp files left
}

TEST_F(SaveCarGameTest, RestartReadsBackWhatWasSaved) {
    SaveCarGame::init();
    SaveCarGame::moneyGame(2147483647);
    SaveCarGame::haveCars("01302000000000000000000000000000000000000");
    SaveCarGame::saveLevel("1110100" + std::string(73, '0'));
    std::vector<int> scores;
    // Gives each slot a different value, so a shifted or swapped slot is seen: slot 0 holds -100,
    // slot 3 holds 11 and slot 51 holds 1787. The product is cast to int before 100 is taken off,
    // as an unsigned result would wrap round for slots 0 to 2.
    for (unsigned slot = 0; slot < 52; ++slot) {
        SaveCarGame::setNewScore(static_cast<int>(slot * 37) - 100, slot);
        scores.push_back(static_cast<int>(slot * 37) - 100);
    }
    const std::string saved = fileText();

    // Drops the values held in memory, so what the checks below see must have come from the file.
    SaveCarGame::resetForTests();
    SaveCarGame::init();
    EXPECT_EQ(SaveCarGame::moneyGame(), 2147483647);
    EXPECT_EQ(SaveCarGame::haveCars(), "01302000000000000000000000000000000000000");
    EXPECT_EQ(SaveCarGame::saveLevel(), "1110100" + std::string(73, '0'));
    EXPECT_EQ(SaveCarGame::lastScores(), scores);
    EXPECT_EQ(fileText(), saved);  // reading a sound file does not rewrite it
    EXPECT_EQ(names(), std::vector<std::string>{"gameSettings.xml"});
}

TEST_F(SaveCarGameTest, BrokenSaveIsKeptAsideAndTheGameStartsAfresh) {
    struct Case {
        const char* what;
        std::string content;
    };
    // The rest of a sound save, with car 1 owned. When the purse is broken the cars must read "N"
    // afterwards, which shows that the save is given up as a whole and not mended field by field.
    const std::string tail = "<cars>01000000000000000000000000000000000000000</cars><levels>N</levels>"
                             "<scores/></xml>";
    // The purse must be a whole number that fits an int. 2147483648 is one more than the largest,
    // 2147483647, which RestartReadsBackWhatWasSaved stores and reads back.
    const std::vector<Case> cases = {
        {"empty file", ""},
        {"not XML", "my progress, please keep it"},
        {"cut off in the middle", "<xml>\n  <moneyGame>15"},
        {"another root", "<save><moneyGame>900</moneyGame></save>"},
        {"purse not a number", "<xml><moneyGame>abc</moneyGame>" + tail},
        {"purse too large for an int", "<xml><moneyGame>1e999</moneyGame>" + tail},
        {"purse nan", "<xml><moneyGame>nan</moneyGame>" + tail},
        {"purse with a fraction", "<xml><moneyGame>12.5</moneyGame>" + tail},
        {"purse past 32 bits", "<xml><moneyGame>2147483648</moneyGame>" + tail},
        {"no purse", "<xml>" + tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveCarGame::resetForTests();
        std::error_code ec;
        // Empties the folder for each case, so that the kept file is broken-1 every time and
        // cannot be one left by the case before.
        for (auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path(), ec);
        put(c.content);

        SaveCarGame::init();
        EXPECT_EQ(SaveCarGame::moneyGame(), 1500);
        EXPECT_EQ(SaveCarGame::haveCars(), "N");
        EXPECT_EQ(fileText(), NEW_PLAYER_FILE);
        std::string kept;
        ASSERT_TRUE(pf::storage::readTextFile(dir_ / "gameSettings.xml.broken-1", kept));
        // The kept file must hold the same bytes as the planted one, so the player's text can
        // still be rescued by hand.
        EXPECT_EQ(kept, c.content);
    }
}

TEST_F(SaveCarGameTest, UnreadableSaveIsKeptAsideAndEarlierKeptFilesSurvive) {
    // A directory and a FIFO in the file's place: it exists but cannot be read.
    fs::create_directory(file());
    SaveCarGame::init();
    EXPECT_EQ(fileText(), NEW_PLAYER_FILE);
    EXPECT_TRUE(fs::is_directory(dir_ / "gameSettings.xml.broken-1"));

    // Moves the purse off the default. init() is called again without resetForTests(), so the
    // default document expected below also shows that the 77 in memory is dropped.
    SaveCarGame::moneyGame(77);
    fs::remove(file());
    // Opening a FIFO for reading can wait for a writer for ever, so the store has to see that this
    // is no regular file before it reads.
    ASSERT_EQ(mkfifo(file().c_str(), 0600), 0);
    SaveCarGame::init();
    EXPECT_EQ(fileText(), NEW_PLAYER_FILE);
    EXPECT_TRUE(fs::is_fifo(dir_ / "gameSettings.xml.broken-2"));

    put("garbage");
    SaveCarGame::init();
    // Names 1 and 2 are taken by now, so the third broken save gets the next free number and the
    // earlier two stay.
    EXPECT_EQ(names(), (std::vector<std::string>{"gameSettings.xml", "gameSettings.xml.broken-1",
                                                 "gameSettings.xml.broken-2",
                                                 "gameSettings.xml.broken-3"}));
    EXPECT_TRUE(fs::is_directory(dir_ / "gameSettings.xml.broken-1"));
}

TEST_F(SaveCarGameTest, ShortOrLongContentIsMendedWhenRead) {
    struct Case {
        const char* what;
        std::string cars, levels, scoresXml;
        std::string expectCars, expectLevels;
        std::vector<int> expectScores;
    };
    std::vector<int> three = zeros();
    three[0] = 5;
    three[1] = 600;
    three[2] = 7;
    std::vector<int> counted(52);
    std::string sixty;
    // Writes the scores 1 to 60, eight more than there are slots. The first 52 are expected back
    // and 53 to 60 are dropped.
    for (int i = 0; i < 60; ++i) {
        sixty += "<score>" + std::to_string(i + 1) + "</score>";
        if (i < 52) counted[static_cast<size_t>(i)] = i + 1;
    }
    // Of the four texts in its case only " 42 " is a number once the blanks are off. The others
    // read 0 but still take up their slot, so 42 lands in slot 1.
    std::vector<int> odd = zeros();
    odd[1] = 42;
    // A text is brought to its full length, 41 positions for the cars and 80 for the levels: "012"
    // gets 38 zeros and "11" gets 78, while 50 or 90 ones are cut. In the multibyte case 40 digits
    // come before the first "é", so it is the 41st position and reads as "1"; the second one falls
    // off.
    const std::vector<Case> cases = {
        {"short texts and three scores", "012", "11", "<score>5</score><score>600</score><score>7</score>",
         "012" + std::string(38, '0'), "11" + std::string(78, '0'), three},
        {"long texts and sixty scores", std::string(50, '1'), std::string(90, '1'), sixty,
         std::string(41, '1'), std::string(80, '1'), counted},
        {"N stays not set up, empty reads as N", "N", "", "", "N", "N", zeros()},
        {"scores that are not numbers read 0", "N", "N",
         "<score>1e999</score><score> 42 </score><score>nan</score><score>-</score>", "N", "N", odd},
        // Hand edits: a two-byte character is one position, the last one kept; the next is cut.
        {"a multibyte character at the cut", "0120" + std::string(36, '0') + "éé",
         std::string(79, '1') + "жж", "", "0120" + std::string(36, '0') + "1", std::string(80, '1'), zeros()},
        {"blanks around a text are not part of it", "\n   0130\n ", "\n 11\n ", "",
         "0130" + std::string(37, '0'), "11" + std::string(78, '0'), zeros()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveCarGame::resetForTests();
        put("<xml>\n <moneyGame> 250 </moneyGame>\n <cars>" + c.cars + "</cars>\n <levels>" + c.levels +
            "</levels>\n <scores>" + c.scoresXml + "</scores>\n</xml>");
        SaveCarGame::init();
        EXPECT_EQ(SaveCarGame::moneyGame(), 250);
        EXPECT_EQ(SaveCarGame::haveCars(), c.expectCars);
        EXPECT_EQ(SaveCarGame::saveLevel(), c.expectLevels);
        EXPECT_EQ(SaveCarGame::lastScores(), c.expectScores);
        EXPECT_EQ(names(), std::vector<std::string>{"gameSettings.xml"});  // nothing kept aside

        // A change of the purse makes the store write, which shows that the mended texts are what
        // goes into the file and not the ones that were read.
        SaveCarGame::moneyGame(251);
        const std::string written = fileText();
        // The scores are expected as 52 entries even where the planted list was empty, because the
        // lastScores() call above has already filled it in.
        EXPECT_EQ(written, document("251", c.expectCars, c.expectLevels, c.expectScores));
        EXPECT_TRUE(std::all_of(written.begin(), written.end(), [](char b) { return (b & 0x80) == 0; }))
            << "the save is plain ASCII, so valid UTF-8";
    }
}

// A hand-edited or damaged save: every character keeps the meaning its readers give it, at its
// own position. In the levels anything but "0" is a pass; in the cars a digit is the car's stage
// and any other character an owned car, read as bought at the first stage.
TEST_F(SaveCarGameTest, OddCharactersKeepTheirMeaningWhenRead) {
    struct Case {
        const char* what;
        std::string cars, levels;
        std::string expectCars, expectLevels;
    };
    // The tails fill up the seven car characters and the eight level characters that most cases
    // begin with, to 41 and 80.
    const std::string carsTail(34, '0'), levelsTail(72, '0');
    // Traced by position, "0x0?5;7" gives 0, 1, 0, 1, 5, 1, 7, and the levels "1x02 a0Q" give 1,
    // 1, 0, 1, 1, 1, 0, 1. Broken bytes count singly: ff, c3, e2 and 82 make four positions,
    // although the last two could begin one longer character. Those literals are split in places
    // because a hex escape takes in every hex digit that follows it, so a "0" or "9" right after
    // it would become part of the escape.
    const std::vector<Case> cases = {
        {"letters, digits past 1 and blanks pass a level", "N", "1x02 a0Q", "N", "11011101" + levelsTail},
        {"a letter or punctuation owns a car; digits keep their stage", "0x0?5;7", "N", "0101517" + carsTail, "N"},
        {"a character of two, three or four bytes is one position", "0é3€0😀9", "1ё0€1😀01", "0131019" + carsTail,
         "11011101" + levelsTail},
        {"bytes that are no character are one position each", "0\xff\xc3" "0\xe2\x82" "9", "1\x80\xf8" "0\xc3",
         "0110119" + carsTail, "11101" + std::string(75, '0')},
        {"the fixed first characters read as any other", "x1", "0", "11" + std::string(39, '0'),
         "0" + std::string(79, '0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveCarGame::resetForTests();
        put("<xml>\n <moneyGame>250</moneyGame>\n <cars>" + c.cars + "</cars>\n <levels>" + c.levels +
            "</levels>\n <scores />\n</xml>");
        SaveCarGame::init();
        EXPECT_EQ(names(), std::vector<std::string>{"gameSettings.xml"});  // not kept aside
        EXPECT_EQ(SaveCarGame::haveCars(), c.expectCars);
        EXPECT_EQ(SaveCarGame::saveLevel(), c.expectLevels);
        // For "N" the ownership and stage calls answer from the default cars, though haveCars()
        // itself still gives "N".
        const std::string cars = c.expectCars == "N" ? SaveCarGame::DEFAULT_CARS : c.expectCars;
        for (int car = 1; car <= 19; ++car) {
            const char d = cars[static_cast<size_t>(car)];
            EXPECT_EQ(SaveCarGame::isCarOwned(car), d != '0') << "car " << car;
            EXPECT_EQ(SaveCarGame::carStage(car), d - '0') << "car " << car;
        }
        // The levels loop is left out for "N", which has one character and so nothing to index at
        // 1 to 20.
        for (int level = 1; level <= 20 && c.expectLevels != "N"; ++level)
            EXPECT_EQ(SaveCarGame::isLevelPassed(level), c.expectLevels[static_cast<size_t>(level)] != '0')
                << "level " << level;

        SaveCarGame::moneyGame(251);
        const std::string written = fileText();
        // No scores are expected here, as nothing in this test looks at the records and the empty
        // list is written back empty.
        EXPECT_EQ(written, document("251", c.expectCars, c.expectLevels, {}));
        EXPECT_TRUE(std::all_of(written.begin(), written.end(), [](char b) { return (b & 0x80) == 0; }))
            << "the save is plain ASCII";
    }
}

TEST_F(SaveCarGameTest, CarStagesAndPassedLevelsStayInsideTheirTexts) {
    SaveCarGame::init();
    // Not set up yet: the starting cars (car 1 at stage 1), nothing passed, nothing written.
    EXPECT_EQ(SaveCarGame::carStage(1), 1);
    EXPECT_EQ(SaveCarGame::carStage(2), 0);
    EXPECT_FALSE(SaveCarGame::isLevelPassed(1));
    EXPECT_EQ(fileText(), NEW_PLAYER_FILE);

    SaveCarGame::setCarStage(5, 1);  // "N" starts from the default text
    EXPECT_EQ(SaveCarGame::haveCars(), "010001" + std::string(35, '0'));
    SaveCarGame::setCarStage(5, 12);  // still one digit
    // A stage of 12 is held at 9, since a second digit would push every later car one position
    // along.
    EXPECT_EQ(SaveCarGame::haveCars(), "010009" + std::string(35, '0'));
    EXPECT_EQ(SaveCarGame::carStage(5), 9);
    EXPECT_EQ(SaveCarGame::carStage(1), 1);
    // The cars' positions run from 0 to 40, so 41 is just outside, and position 0 belongs to no
    // car.
    SaveCarGame::setCarStage(41, 3);  // no such position: nothing changes
    SaveCarGame::setCarStage(0, 3);
    EXPECT_EQ(fileText(), document("1500", "010009" + std::string(35, '0'), "N", {}));

    // The setter keeps the text as given, unlike a read from the file: "a" at position 3 has stage
    // 0 here, while the same letter in a planted save is read as "1". Cars past the end of the
    // text and negative numbers have stage 0 too.
    SaveCarGame::haveCars("X12a");  // a short or odd text from any writer
    EXPECT_EQ(SaveCarGame::carStage(1), 1);
    EXPECT_EQ(SaveCarGame::carStage(3), 0);
    EXPECT_EQ(SaveCarGame::carStage(4), 0);
    EXPECT_EQ(SaveCarGame::carStage(19), 0);
    EXPECT_EQ(SaveCarGame::carStage(-1), 0);
    // Rewrites position 2 and puts "0" in place of the "X", but leaves the "a" and does not
    // lengthen the text.
    SaveCarGame::setCarStage(2, 3);
    EXPECT_EQ(SaveCarGame::haveCars(), "013a");  // position 0 is always "0"

    SaveCarGame::setLevelPassed(1);  // first finish with levels unset
    EXPECT_EQ(SaveCarGame::saveLevel(), "11" + std::string(78, '0'));
    SaveCarGame::saveLevel("10x0");
    EXPECT_TRUE(SaveCarGame::isLevelPassed(2));  // anything but "0" counts as passed
    EXPECT_FALSE(SaveCarGame::isLevelPassed(3));
    EXPECT_FALSE(SaveCarGame::isLevelPassed(20));
    EXPECT_FALSE(SaveCarGame::isLevelPassed(-3));
    // Level 20 lies past the end of a four-character text, so nothing changes. finishLevel()
    // differs here: it grows a short text to keep the flag.
    SaveCarGame::setLevelPassed(20);
    EXPECT_EQ(SaveCarGame::saveLevel(), "10x0");
}

TEST_F(SaveCarGameTest, FailedWriteKeepsTheLastGoodFileAndTheNextChangeCatchesUp) {
    SaveCarGame::init();
    SaveCarGame::moneyGame(100);
    const std::string good = fileText();
    {
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        // A write over the size limit raises SIGXFSZ, which would end the whole test program by
        // default. With the signal ignored the write fails with an error that the store can
        // handle.
        auto oldSig = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = old;
        // 16 bytes is less than any save document takes, so both writes below must fail. Only the
        // soft limit is lowered, which is why it can be raised again. The limit holds for the
        // whole process, test output sent to a file included, so the checks wait until it is
        // lifted.
        tiny.rlim_cur = 16;
        setrlimit(RLIMIT_FSIZE, &tiny);
        SaveCarGame::moneyGame(200);
        SaveCarGame::haveCars(SaveCarGame::DEFAULT_CARS);
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldSig);
    }
    EXPECT_EQ(fileText(), good);
    EXPECT_EQ(names(), std::vector<std::string>{"gameSettings.xml"});
    EXPECT_EQ(SaveCarGame::moneyGame(), 200);  // the run goes on with the new values

    SaveCarGame::saveLevel(SaveCarGame::DEFAULT_LEVELS);
    // One later change brings the file up to date with the purse and the cars whose writes failed,
    // because each write holds the whole save.
    EXPECT_EQ(fileText(), document("200", SaveCarGame::DEFAULT_CARS, SaveCarGame::DEFAULT_LEVELS, {}));
}

// Changes made before init() are kept in memory and can be read back, but leave the folder empty.
// That way a store that has not yet read the player's file cannot write over it.
TEST_F(SaveCarGameTest, NothingIsWrittenBeforeInit) {
    SaveCarGame::moneyGame(5);
    SaveCarGame::setNewScore(1, 1);
    EXPECT_EQ(SaveCarGame::moneyGame(), 5);
    EXPECT_EQ(SaveCarGame::lastScores()[1], 1);
    EXPECT_TRUE(names().empty());
}

TEST_F(SaveCarGameTest, SaveOverOneMegabyteIsKeptAsideUnread) {
    // A sound save padded with blanks to exactly the limit is still read.
    std::string padded = document("321", SaveCarGame::DEFAULT_CARS, "N", {});
    // The blanks go in just before the closing tag, where they do not change what the document
    // says. As many are added as the text falls short of MAX_FILE_BYTES, so the size comes out
    // exactly at the limit.
    padded.insert(padded.size() - std::string("</xml>\n").size(),
                  SaveCarGame::MAX_FILE_BYTES - padded.size(), ' ');
    ASSERT_EQ(padded.size(), SaveCarGame::MAX_FILE_BYTES);
    put(padded);
    SaveCarGame::init();
    EXPECT_EQ(SaveCarGame::moneyGame(), 321);
    EXPECT_EQ(names(), std::vector<std::string>{"gameSettings.xml"});

    struct Case {
        const char* what;
        std::uintmax_t size;
    };
    for (const Case c : {Case{"one byte over", SaveCarGame::MAX_FILE_BYTES + 1}, Case{"a gigabyte", 1ull << 30}}) {
        SCOPED_TRACE(c.what);
        SaveCarGame::resetForTests();
        std::error_code ec;
        for (auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path(), ec);
        // The file begins with a sound save of 321. A reader that stopped at the limit instead of
        // refusing the file could still find that purse, so the 1500 expected below shows that the
        // content was not used.
        put(padded);
        fs::resize_file(file(), c.size);  // sparse past the document
        SaveCarGame::init();
        EXPECT_EQ(SaveCarGame::moneyGame(), 1500);
        EXPECT_EQ(fileText(), NEW_PLAYER_FILE);
        EXPECT_EQ(fs::file_size(dir_ / "gameSettings.xml.broken-1"), c.size) << "kept whole";
    }
}

TEST_F(SaveCarGameTest, TempFilesOfAKilledWriteAreClearedAtStart) {
    SaveCarGame::init();
    SaveCarGame::moneyGame(900);
    // Named as the store's temp files are, and cut off in the middle of the purse. No process
    // holds them, so init() may clear them, and the 900 in the real file must come through.
    for (const char* name : {".gameSettings.xml.tmp-a1b2c3", ".gameSettings.xml.tmp-XyZ789"})
        std::ofstream(dir_ / name) << "<xml>\n  <moneyGame>90";
    // A file that does not have a temp file's name has to survive the clearing.
    std::ofstream(dir_ / "notes.txt") << "the player's own";
    SaveCarGame::resetForTests();
    SaveCarGame::init();
    EXPECT_EQ(SaveCarGame::moneyGame(), 900);
    EXPECT_EQ(names(), (std::vector<std::string>{"gameSettings.xml", "notes.txt"}));
}

// ---- the player's actions ----

std::string carsWith(std::initializer_list<std::pair<int, char>> stages) {
    // A car's number is its index in the text, so the pair 2 and '1' turns the default "010..."
    // into "011...". There is no range check: the number must lie inside the default text. The
    // character need not be a digit, which one of the upgrade cases uses.
    std::string cars = SaveCarGame::DEFAULT_CARS;
    for (auto [car, c] : stages) cars[static_cast<size_t>(car)] = c;
    return cars;
}

// Adds a way to see that nothing was written. A new file is made beside the old one before it
// takes its name, so the two have different inodes even when their bytes are equal.
class SaveActionsTest : public SaveCarGameTest {
protected:
    // The file's identity: a rewrite renames a new file into place.
    ino_t inode() const {
        // The word struct is needed, since the plain name stat means the function.
        struct stat st{};
        EXPECT_EQ(stat(file().c_str(), &st), 0);
        return st.st_ino;
    }
};

TEST_F(SaveActionsTest, PurchasesAndUpgradesChangeTheCarAndThePurseTogetherOrNotAtAll) {
    SaveCarGame::init();
    // The flag upgrade picks upgradeCar() over buyCar(). For a refused action carsAfter stays
    // empty, as the file is then compared with its own earlier text.
    struct Case {
        const char* what;
        int money;
        std::string cars;
        bool upgrade;
        int car, price;
        bool done;
        std::string carsAfter;  // when done
    };
    const std::string D = SaveCarGame::DEFAULT_CARS;
    // Each rule is tried on both sides of its edge: 1500 buys at a price of 1500 and leaves 0,
    // while 1499 is refused. Car 20 has a position in the 41-character text but is still refused,
    // so the catalogue's end at 19 counts and not the length. A text of "011" has no place for car
    // 15, and buying does not lengthen it.
    const std::vector<Case> cases = {
        {"buy at exactly the purse", 1500, D, false, 2, 1500, true, carsWith({{2, '1'}})},
        {"buy over \"N\" starts from the default", 9000, "N", false, 19, 40, true, carsWith({{19, '1'}})},
        {"buy with a purse one short", 1499, D, false, 2, 1500, false, ""},
        {"buy a car already owned", 9000, carsWith({{5, '3'}}), false, 5, 100, false, ""},
        {"buy car 0", 9000, D, false, 0, 100, false, ""},
        {"buy a car the catalogue lacks", 9000, D, false, 20, 100, false, ""},
        {"buy past the end of a short text", 9000, "011", false, 15, 100, false, ""},
        {"upgrade stage 1 to 2", 1200, carsWith({{2, '1'}}), true, 2, 1200, true, carsWith({{2, '2'}})},
        {"upgrade stage 8 to 9", 10, carsWith({{13, '8'}}), true, 13, 10, true, carsWith({{13, '9'}})},
        {"upgrade past 9", 9000, carsWith({{13, '9'}}), true, 13, 10, false, ""},
        {"upgrade a car not owned", 9000, D, true, 3, 10, false, ""},
        {"upgrade a stage that is not a digit", 9000, carsWith({{3, 'x'}}), true, 3, 10, false, ""},
        {"upgrade car 1 over \"N\"", 9000, "N", true, 1, 10, true, carsWith({{1, '2'}})},
        {"upgrade car 2 over \"N\"", 9000, "N", true, 2, 10, false, ""},
        {"upgrade with a purse one short", 999, carsWith({{6, '2'}}), true, 6, 1000, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sets the two values that these actions change, so the cases need no reset between them.
        // The levels stay "N" and the scores empty throughout.
        SaveCarGame::moneyGame(c.money);
        SaveCarGame::haveCars(c.cars);
        // Taken after the two setters above, which write the file themselves; taken earlier, it
        // would blame their writes on the action.
        const std::string before = fileText();
        const ino_t file = inode();
        const bool done = c.upgrade ? SaveCarGame::upgradeCar(c.car, c.price) : SaveCarGame::buyCar(c.car, c.price);
        EXPECT_EQ(done, c.done);
        if (c.done) {
            EXPECT_EQ(fileText(), document(std::to_string(c.money - c.price), c.carsAfter, "N", {}));
            EXPECT_TRUE(SaveCarGame::isCarOwned(c.car));
        } else {
            EXPECT_EQ(fileText(), before);
            EXPECT_EQ(inode(), file) << "a refused action writes nothing";
        }
    }
}

TEST_F(SaveActionsTest, FinishPaysTheAwardAndTheFirstPassBonusWithTheFlag) {
    SaveCarGame::init();
    struct Case {
        const char* what;
        int money;
        std::string levels;
        int level;
        std::int64_t award, bonus;
        bool firstPass;
        int purse;
        std::string levelsAfter;
    };
    const std::string D = SaveCarGame::DEFAULT_LEVELS;
    const std::string passed3 = "1001" + std::string(76, '0');
    // The purse gets the award, and the bonus only on a first pass: 100 + 700 + 500 is 1300, while
    // level 3, already passed, gives 10 + 365 = 375. 2147483000 + 3000 would pass the largest int,
    // so the purse stops at 2147483647. Negative amounts take nothing away, yet the level is still
    // marked as passed. The text "10" grows to 80 characters so that level 5 has a place for its
    // flag.
    const std::vector<Case> cases = {
        {"first pass over \"N\"", 100, "N", 1, 700, 500, true, 1300, "11" + std::string(78, '0')},
        {"first pass keeps other flags", 0, passed3, 20, 50, 10000, true, 10050,
         passed3.substr(0, 20) + "1" + std::string(59, '0')},
        {"second pass: award only", 10, passed3, 3, 365, 1500, false, 375, passed3},
        {"a flag other than 0 counts as passed", 10, "10x" + std::string(77, '0'), 2, 5, 1000, false, 15,
         "10x" + std::string(77, '0')},
        {"short text is grown to keep the flag", 0, "10", 5, 1, 2500, true, 2501, "100001" + std::string(74, '0')},
        {"purse kept within int", 2147483000, D, 4, 1000, 2000, true, 2147483647, "10001" + std::string(75, '0')},
        {"no such level: award only", 0, D, 0, 9, 100, false, 9, D},
        {"negative amounts pay nothing", 50, D, 6, -500, -3000, true, 50, "1000001" + std::string(73, '0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveCarGame::moneyGame(c.money);
        SaveCarGame::saveLevel(c.levels);
        const SaveCarGame::Finish f = SaveCarGame::finishLevel(c.level, c.award, c.bonus);
        EXPECT_EQ(f.firstPass, c.firstPass);
        EXPECT_EQ(f.purse, c.purse);
        EXPECT_EQ(fileText(), document(std::to_string(c.purse), "N", c.levelsAfter, {}));
        // Level 0 has no flag of its own to look at; the comparison of the file above shows that
        // its text is unchanged.
        if (c.level > 0) {
            EXPECT_TRUE(SaveCarGame::isLevelPassed(c.level));
        }
    }
}

TEST_F(SaveActionsTest, FirstLooksSetTheTextsUpOnceAndRecordsReadBySlot) {
    SaveCarGame::init();
    // "N": the starting cars, read without writing anything.
    EXPECT_TRUE(SaveCarGame::isCarOwned(1));
    EXPECT_FALSE(SaveCarGame::isCarOwned(2));
    EXPECT_EQ(SaveCarGame::carStageChar(1), "1");
    EXPECT_EQ(SaveCarGame::carStageChar(2), "0");
    EXPECT_EQ(fileText(), NEW_PLAYER_FILE);
    SaveCarGame::setUpCars();
    SaveCarGame::setUpLevels();
    EXPECT_EQ(fileText(), document("1500", SaveCarGame::DEFAULT_CARS, SaveCarGame::DEFAULT_LEVELS, {}));
    EXPECT_EQ(SaveCarGame::carStageChar(1), "1");
    EXPECT_TRUE(SaveCarGame::isCarOwned(1));
    EXPECT_FALSE(SaveCarGame::isCarOwned(2));

    // Set up already: nothing is written again.
    SaveCarGame::haveCars("0130");
    const ino_t file = inode();
    SaveCarGame::setUpCars();
    SaveCarGame::setUpLevels();
    EXPECT_EQ(inode(), file);
    EXPECT_EQ(SaveCarGame::carStageChar(2), "3");
    EXPECT_EQ(SaveCarGame::carStageChar(4), "") << "past the end";

    // 1500 - 2000 gives -500: addMoney() does not stop at zero, unlike the purchases, which refuse
    // a price above the purse.
    EXPECT_EQ(SaveCarGame::addMoney(-2000), -500) << "the store keeps what its writers give";
    // The sum is far beyond an int and is held at the largest one instead of wrapping round to a
    // negative purse.
    EXPECT_EQ(SaveCarGame::addMoney(INT64_MAX), 2147483647);
    EXPECT_EQ(SaveCarGame::moneyGame(), 2147483647);

    EXPECT_EQ(SaveCarGame::record(7), 0);  // the first look makes the 52 zeros
    SaveCarGame::setNewScore(812, 7);
    EXPECT_EQ(SaveCarGame::record(7), 812);
    // Slot 52 is one past the last and reads 0, with no access outside the list.
    EXPECT_EQ(SaveCarGame::record(52), 0);
    SaveCarGame::resetForTests();
    SaveCarGame::init();
    EXPECT_EQ(SaveCarGame::record(7), 812);
}

}  // namespace
