#include "Data/SaveCarGame.h"

#include "AvtoCatalogue.h"
#include "platform/storage/Storage.h"
#include "platform/time/Timer.h"

#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <climits>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string_view>

namespace fs = std::filesystem;

const std::string SaveCarGame::DEFAULT_CARS = "01" + std::string(CARS_LENGTH - 2, '0');
const std::string SaveCarGame::DEFAULT_LEVELS = "1" + std::string(LEVELS_LENGTH - 1, '0');

namespace {

struct Store {
    fs::path settingsFile;  // empty: nothing is written
    pugi::xml_document settingXML;
    std::vector<int> scoresList;
};

void setText(pugi::xml_node node, const std::string& value) {
    while (node.first_child()) node.remove_child(node.first_child());
    // An empty text stays an empty element.
    if (!value.empty()) node.append_child(pugi::node_pcdata).set_value(value.c_str());
}

void rebuildScores(Store& s) {
    pugi::xml_node scores = s.settingXML.child("xml").child("scores");
    while (scores.first_child()) scores.remove_child(scores.first_child());
    for (int v : s.scoresList) scores.append_child("score").text().set(v);
}

// The document of a new player, or of one whose save was kept aside.
void makeDocument(Store& s, const std::string& money, const std::string& cars,
                  const std::string& levels, std::vector<int> scoresList) {
    s.settingXML.reset();
    pugi::xml_node root = s.settingXML.append_child("xml");
    setText(root.append_child("moneyGame"), money);
    setText(root.append_child("cars"), cars);
    setText(root.append_child("levels"), levels);
    root.append_child("scores");
    s.scoresList = std::move(scoresList);
    rebuildScores(s);
}

void makeNewDocument(Store& s) {
    makeDocument(s, std::to_string(SaveCarGame::NEW_MONEY), SaveCarGame::NOT_SET,
                 SaveCarGame::NOT_SET, {});
}

Store& store() {
    static Store s = [] {
        Store fresh;
        makeNewDocument(fresh);
        return fresh;
    }();
    return s;
}

std::string_view trimBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// A whole decimal 32-bit integer, blanks around it allowed; nothing else.
std::optional<int> parseInt(std::string_view text) {
    text = trimBlanks(text);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

bool stageDigit(char c) { return c >= '0' && c <= '9'; }
bool passFlag(char c) { return c == '0' || c == '1'; }

// The bytes of the character at `at`: a whole UTF-8 sequence, else a lone byte (a damaged file).
size_t characterBytes(std::string_view text, size_t at) {
    const auto b = static_cast<unsigned char>(text[at]);
    const size_t n = b < 0xC2 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF5 ? 4 : 1;
    if (n > text.size() - at) return 1;
    for (size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
    return n;
}

// Readers index these texts one character a position and take any character but "0" as owned
// or passed. Each character is kept at its position with that meaning in the text's own
// characters: anything else, a multibyte character counting as one, reads as "1" (owned at the
// first stage, or passed). So the text has its full length and is written back as ASCII.
// "N" (not set up yet) is kept.
std::string mendText(std::string_view read, int length, bool (*own)(char)) {
    read = trimBlanks(read);
    if (read.empty() || read == SaveCarGame::NOT_SET) return SaveCarGame::NOT_SET;
    std::string text;
    for (size_t at = 0; at < read.size() && text.size() < static_cast<size_t>(length);) {
        const size_t n = characterBytes(read, at);
        text += n == 1 && own(read[at]) ? read[at] : '1';
        at += n;
    }
    text.resize(static_cast<size_t>(length), '0');
    return text;
}

// The outcome of the newest write. A failed one (a full disk) leaves the whole state in memory,
// to be written again by the next change, by the retry timer and at exit; the file keeps the
// last state that was written whole. Writes never overlap, so the newest outcome is the one set.
std::atomic<bool> gUnsaved{false};
std::atomic<int> gWriteErrno{0};

bool writeOut(const fs::path& file, const std::string& content) {
    const bool ok = pf::storage::writeFileAtomic(file, content);
    if (!ok) gWriteErrno = errno;
    gUnsaved = !ok;
    return ok;
}

// Rewrites that must not hold up a frame (a record beaten every second; each fsync'd rewrite
// takes some 12 ms on a disk) go to this worker, which writes the newest snapshot atomically.
// Every other write first waits for it, so an older snapshot never lands over a newer file.
class BackgroundWriter {
public:
    ~BackgroundWriter() {
        {
            std::lock_guard l(_m);
            _stop = true;
        }
        _cv.notify_all();
        if (_thread.joinable()) _thread.join();  // what is pending is written first
    }
    void post(fs::path file, std::string content) {
        std::lock_guard l(_m);
        if (!_thread.joinable()) _thread = std::thread([this] { run(); });
        _pending = Job{std::move(file), std::move(content)};
        _cv.notify_all();
    }
    // Until nothing is pending or being written.
    void drain() {
        std::unique_lock l(_m);
        _cv.wait(l, [this] { return !_pending && !_busy; });
    }
    bool idle() {
        std::lock_guard l(_m);
        return !_pending && !_busy;
    }

private:
    struct Job {
        fs::path file;
        std::string content;
    };
    void run() {
        std::unique_lock l(_m);
        for (;;) {
            _cv.wait(l, [this] { return _pending || _stop; });
            if (!_pending) return;
            Job job = std::move(*_pending);
            _pending.reset();
            _busy = true;
            l.unlock();
            writeOut(job.file, job.content);
            l.lock();
            _busy = false;
            _cv.notify_all();
        }
    }
    std::mutex _m;
    std::condition_variable _cv;
    std::optional<Job> _pending;
    bool _busy = false;
    bool _stop = false;
    std::thread _thread;
};

BackgroundWriter& backgroundWriter() {
    static BackgroundWriter w;
    return w;
}

std::string documentText(const Store& s) {
    std::ostringstream out;
    s.settingXML.save(out, "  ", pugi::format_indent | pugi::format_no_declaration,
                      pugi::encoding_utf8);
    return out.str();
}

void retryTick();

// On the game's clock: a few seconds after a failed write, the whole state is written again,
// and again, until a write lands. Made by init, so that it is there for a whole run.
pf::Timer& retryTimer() {
    static struct Retry {
        pf::Timer timer{SaveCarGame::RETRY_MS};
        Retry() { timer.onTimer = retryTick; }
    } retry;
    return retry.timer;
}

void writeFile(const Store& s) {
    if (s.settingsFile.empty()) return;
    backgroundWriter().drain();
    if (!writeOut(s.settingsFile, documentText(s))) retryTimer().start();
}

void writeFileBehind(const Store& s) {
    if (s.settingsFile.empty()) return;
    backgroundWriter().post(s.settingsFile, documentText(s));
    retryTimer().start();  // to look at the outcome; the frame never waits for it
}

void retryTick() {
    if (!backgroundWriter().idle()) return;  // a write is under way: look again at the next tick
    if (!gUnsaved) {
        retryTimer().stop();
        return;
    }
    writeFileBehind(store());
}

// False when the text is not a save this game can trust (kept aside by init).
bool loadDocument(Store& s, const std::string& text) {
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto))
        return false;
    pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "xml") return false;
    std::optional<int> money = parseInt(root.child("moneyGame").child_value());
    if (!money) return false;

    std::vector<int> scores;
    for (pugi::xml_node n : root.child("scores").children("score"))
        scores.push_back(parseInt(n.child_value()).value_or(0));
    if (!scores.empty()) scores.resize(SaveCarGame::SCORES_COUNT, 0);

    makeDocument(s, std::to_string(*money),
                 mendText(root.child("cars").child_value(), SaveCarGame::CARS_LENGTH, stageDigit),
                 mendText(root.child("levels").child_value(), SaveCarGame::LEVELS_LENGTH, passFlag),
                 std::move(scores));
    return true;
}

std::string elementText(const char* name) {
    return store().settingXML.child("xml").child(name).child_value();
}

// The cars text as its indexing readers see it: "N" is a player who has not seen the car shop
// yet, who owns the starting cars. Nothing is written for it.
std::string carsText() {
    std::string cars = elementText("cars");
    return cars == SaveCarGame::NOT_SET ? SaveCarGame::DEFAULT_CARS : cars;
}

void setElementText(const char* name, const std::string& value) {
    Store& s = store();
    setText(s.settingXML.child("xml").child(name), value);
    writeFile(s);
}

void ensureScores(Store& s) {
    if (!s.scoresList.empty()) return;
    s.scoresList.assign(SaveCarGame::SCORES_COUNT, 0);
    rebuildScores(s);
}

bool hasPosition(const std::string& text, int pos) {
    return pos > 0 && static_cast<size_t>(pos) < text.size();
}

// The text with one position changed, its length kept; position 0 keeps its fixed character.
std::string withChar(std::string text, int pos, char c, char first) {
    text[0] = first;
    text[static_cast<size_t>(pos)] = c;
    return text;
}

}  // namespace

void SaveCarGame::init() {
    flush();
    retryTimer().stop();
    gUnsaved = false;
    Store& s = store();
    s.settingsFile = pf::storage::dataDir() / "gameSettings.xml";
    // Left by a game killed during a write; the save itself is whole either way.
    pf::storage::removeStaleTempFiles(s.settingsFile);
    std::error_code ec;
    const fs::file_type type = fs::symlink_status(s.settingsFile, ec).type();
    if (type == fs::file_type::not_found) {
        makeNewDocument(s);
        writeFile(s);
        return;
    }
    std::string text;
    if (pf::storage::readTextFile(s.settingsFile, text, MAX_FILE_BYTES) && loadDocument(s, text)) return;

    // Never overwrite a save we cannot read: keep it for recovery and start afresh.
    makeNewDocument(s);
    if (pf::storage::keepAside(s.settingsFile)) {
        writeFile(s);
    } else {
        s.settingsFile.clear();  // it could not be moved: play on without saving over it
    }
}

int SaveCarGame::moneyGame() { return parseInt(elementText("moneyGame")).value_or(0); }

void SaveCarGame::moneyGame(int value) { setElementText("moneyGame", std::to_string(value)); }

std::string SaveCarGame::haveCars() { return elementText("cars"); }

void SaveCarGame::haveCars(const std::string& value) { setElementText("cars", value); }

std::string SaveCarGame::saveLevel() { return elementText("levels"); }

void SaveCarGame::saveLevel(const std::string& value) { setElementText("levels", value); }

std::vector<int> SaveCarGame::lastScores() {
    Store& s = store();
    if (s.scoresList.empty()) {
        ensureScores(s);
        writeFile(s);
    }
    return s.scoresList;
}

void SaveCarGame::setNewScore(int value, unsigned int slot) {
    if (slot >= static_cast<unsigned int>(SCORES_COUNT)) return;
    Store& s = store();
    ensureScores(s);
    s.scoresList[slot] = value;
    rebuildScores(s);
    writeFile(s);
}

// ---- the player's actions ----

namespace {

int clampToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

// Sets the purse in the document without writing; the caller writes once for the whole action.
void putMoney(Store& s, std::int64_t value) {
    setText(s.settingXML.child("xml").child("moneyGame"), std::to_string(clampToInt(value)));
}

void putText(Store& s, const char* name, const std::string& value) {
    setText(s.settingXML.child("xml").child(name), value);
}

int digitAt(const std::string& text, int pos) {
    if (!hasPosition(text, pos)) return 0;
    const char c = text[static_cast<size_t>(pos)];
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

}  // namespace

void SaveCarGame::setUpCars() {
    if (haveCars() == NOT_SET) haveCars(DEFAULT_CARS);
}

void SaveCarGame::setUpLevels() {
    if (saveLevel() == NOT_SET) saveLevel(DEFAULT_LEVELS);
}

std::string SaveCarGame::carStageChar(int car) {
    const std::string cars = carsText();
    if (car < 0 || static_cast<size_t>(car) >= cars.size()) return {};
    return cars.substr(static_cast<size_t>(car), 1);
}

int SaveCarGame::carStage(int car) { return digitAt(carsText(), car); }

bool SaveCarGame::isCarOwned(int car) {
    const std::string cars = carsText();
    return hasPosition(cars, car) && cars[static_cast<size_t>(car)] != '0';
}

bool SaveCarGame::buyCar(int car, int price) {
    Store& s = store();
    const std::string cars = carsText();
    if (!avto_catalogue::validCar(car) || !hasPosition(cars, car) || cars[static_cast<size_t>(car)] != '0')
        return false;
    const int money = moneyGame();
    if (money < price) return false;
    putText(s, "cars", withChar(cars, car, '1', '0'));
    putMoney(s, std::int64_t(money) - price);
    writeFile(s);
    return true;
}

bool SaveCarGame::upgradeCar(int car, int price) {
    Store& s = store();
    const std::string cars = carsText();
    if (!avto_catalogue::validCar(car)) return false;
    const int stage = digitAt(cars, car);
    if (stage < 1 || stage >= 9) return false;
    const int money = moneyGame();
    if (money < price) return false;
    putText(s, "cars", withChar(cars, car, static_cast<char>('0' + stage + 1), '0'));
    putMoney(s, std::int64_t(money) - price);
    writeFile(s);
    return true;
}

bool SaveCarGame::isLevelPassed(int level) {
    const std::string levels = saveLevel();
    if (levels == NOT_SET || level < 0 || static_cast<size_t>(level) >= levels.size()) return false;
    return levels[static_cast<size_t>(level)] != '0';
}

SaveCarGame::Finish SaveCarGame::finishLevel(int level, std::int64_t award, std::int64_t firstPassBonus) {
    Store& s = store();
    std::string levels = elementText("levels");
    if (levels == NOT_SET) levels = DEFAULT_LEVELS;
    Finish f;
    if (level > 0 && level < LEVELS_LENGTH) {
        // A short text is grown rather than losing the flag (and paying the bonus again).
        if (static_cast<size_t>(level) >= levels.size()) levels.resize(LEVELS_LENGTH, '0');
        f.firstPass = levels[static_cast<size_t>(level)] == '0';
        if (f.firstPass) levels = withChar(levels, level, '1', '1');
    }
    putText(s, "levels", levels);
    f.purse = clampToInt(std::int64_t(moneyGame()) + std::max<std::int64_t>(0, award) +
                         (f.firstPass ? std::max<std::int64_t>(0, firstPassBonus) : 0));
    putMoney(s, f.purse);
    writeFile(s);
    return f;
}

int SaveCarGame::addMoney(std::int64_t amount) {
    const int purse = clampToInt(std::int64_t(moneyGame()) + amount);
    moneyGame(purse);
    return purse;
}

int SaveCarGame::record(unsigned int slot) {
    const std::vector<int> scores = lastScores();
    return slot < scores.size() ? scores[slot] : 0;
}

void SaveCarGame::setCarStage(int car, int stage) {
    const std::string cars = carsText();
    if (!hasPosition(cars, car)) return;
    const int digit = std::clamp(stage, 0, 9);
    haveCars(withChar(cars, car, static_cast<char>('0' + digit), '0'));
}

void SaveCarGame::setLevelPassed(int level) {
    std::string levels = saveLevel();
    if (levels == NOT_SET) levels = DEFAULT_LEVELS;
    if (!hasPosition(levels, level)) return;
    saveLevel(withChar(levels, level, '1', '1'));
}

void SaveCarGame::setRecord(int value, unsigned int slot) {
    if (slot >= static_cast<unsigned int>(SCORES_COUNT)) return;
    Store& s = store();
    ensureScores(s);
    s.scoresList[slot] = value;
    rebuildScores(s);
    writeFileBehind(s);
}

void SaveCarGame::flush() { backgroundWriter().drain(); }

bool SaveCarGame::unsaved() {
    flush();
    return gUnsaved;
}

bool SaveCarGame::saveAtExit() {
    flush();
    Store& s = store();
    if (!gUnsaved || s.settingsFile.empty()) return true;
    if (writeOut(s.settingsFile, documentText(s))) {
        retryTimer().stop();
        return true;
    }
    std::fprintf(stderr, "drovetta: the progress could not be saved to %s: %s\n", s.settingsFile.c_str(),
                 std::strerror(gWriteErrno));
    return false;
}

void SaveCarGame::resetForTests() {
    flush();
    retryTimer().stop();
    gUnsaved = false;
    Store& s = store();
    s.settingsFile.clear();
    makeNewDocument(s);
}
