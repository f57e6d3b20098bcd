#include "foto_fixture.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "NewLevels/FotoBlocks.h"
#include "other/MenuCars.h"
#include "platform/picker/DecodeJob.h"
#include "platform/picker/DecodeProtocol.h"

using namespace foto_testing;
namespace fs = std::filesystem;

namespace {

// Stands in for the photo level: takes the photo as its backdrop, closes with alpha 0.3.
struct StandInFotoLevel : pf::Sprite {
    pf::picker::PhotoPtr photo;
    int car, blocks;
    double size, diff;
    bool shown;
};

}  // namespace

class FotoPickerTest : public FotoTest {
protected:
    void SetUp() override {
        FotoTest::SetUp();
        FotoLevels::setLevelMaker([this](pf::picker::PhotoPtr photo, int car, double size, int blocks, double diff,
                                         bool shown) {
            auto l = std::make_shared<StandInFotoLevel>();
            l->photo = photo;
            l->car = car;
            l->size = size;
            l->blocks = blocks;
            l->diff = diff;
            l->shown = shown;
            l->addChild(photo);
            photo->setWidth(800);
            photo->setHeight(450);
            started.push_back(l);
            return l;
        });
    }
    std::vector<std::shared_ptr<StandInFotoLevel>> started;
};

// The whole browse: each message in the flow's order, the photo only once it is decoded,
// the thumbnail, and START handing the photo at its natural size to the level.
TEST_F(FotoPickerTest, BrowseLoadThumbnailAndStart) {
    openPicker();
    EXPECT_EQ(infoText(), MSG_OPEN);
    EXPECT_EQ(levelButtonCount(), 0);
    EXPECT_EQ(picker->startButton(), nullptr);
    auto f = photoFile("wide.png", 1600, 1200);
    chooser->answerFile(f);
    chooser->setDelay(0.15);
    click(PHOTO_BTN_X, ROW_Y);
    EXPECT_EQ(infoText(), MSG_BROWSING);
    frames(3);
    EXPECT_EQ(infoText(), MSG_BROWSING);  // the game runs on while the chooser is open
    ASSERT_TRUE(waitInfo(MSG_ASYNC));
    EXPECT_EQ(picker->foto(), nullptr);  // nothing is said to be loaded before it is decoded
    ASSERT_TRUE(waitInfo(MSG_LOADED));
    ASSERT_NE(picker->foto(), nullptr);
    EXPECT_EQ(picker->foto()->naturalWidth(), 1600);
    auto thumb = picker->thumbnail();
    ASSERT_EQ(thumb, picker->foto());
    EXPECT_EQ(thumb->parent(), picker.get());
    pf::Rect r = thumb->getBounds(nullptr);
    EXPECT_NEAR(r.x, 17, 1e-9);
    EXPECT_NEAR(r.y, 17, 1e-9);
    EXPECT_NEAR(r.w, 320, 1e-9);
    EXPECT_NEAR(r.h, 180, 1e-9);
    ASSERT_NE(picker->startButton(), nullptr);
    EXPECT_NEAR(picker->startButton()->width(), 181, 1e-9);

    press(START_X, ROW_Y);
    EXPECT_EQ(infoText(), "Загрузка уровня, ждите...");
    EXPECT_NEAR(picker->startButton()->width(), 154, 1e-9);
    release(START_X, ROW_Y);
    EXPECT_EQ(infoText(), MSG_STARTED);
    EXPECT_NEAR(picker->startButton()->width(), 181, 1e-9);
    ASSERT_EQ(started.size(), 1u);
    auto level = started[0];
    EXPECT_EQ(level->photo, picker->foto());
    EXPECT_EQ(level->car, 1);
    EXPECT_EQ(level->size, 3);
    EXPECT_EQ(level->blocks, 20);
    EXPECT_EQ(level->diff, 2.5);
    EXPECT_FALSE(level->shown);
    EXPECT_EQ(picker->level(), level);
    EXPECT_TRUE(picker->pollRunning());

    // The level's close signal: the poll removes it and the photo is the thumbnail again.
    level->setAlpha(0.3);
    advanceMs(FotoLevels::POLL_MS + 20);
    EXPECT_EQ(picker->level(), nullptr);
    EXPECT_EQ(level->parent(), nullptr);
    EXPECT_FALSE(picker->pollRunning());
    EXPECT_EQ(picker->thumbnail(), picker->foto());
    EXPECT_NEAR(picker->foto()->getBounds(nullptr).w, 320, 1e-9);
    // ...and starts again with other options.
    click(COL_X[0], DOWN_Y);
    clickStart();
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1]->size, 2.5);
    EXPECT_EQ(started[1]->photo, level->photo);
    EXPECT_NEAR(started[1]->photo->scaleX(), 800.0 / 1600, 1e-9);
}

// Width: 999 refused (the earlier thumbnail stays, START asks for a photo), 1000 taken,
// 1000 x 10 taken.
TEST_F(FotoPickerTest, WidthCheck) {
    openPicker();
    clickStart();  // no start button yet: nothing happens
    EXPECT_TRUE(started.empty());
    ASSERT_TRUE(pickFile(photoFile("ok.png", 1200, 900)));
    auto first = picker->thumbnail();

    chooser->answerFile(photoFile("narrow.png", 999, 900));
    click(PHOTO_BTN_X, ROW_Y);
    ASSERT_TRUE(waitInfo(MSG_TOO_SMALL));
    EXPECT_EQ(picker->thumbnail(), first);
    EXPECT_EQ(first->parent(), picker.get());
    EXPECT_EQ(picker->foto()->naturalWidth(), 999);
    clickStart();
    EXPECT_EQ(infoText(), MSG_NEED);
    EXPECT_TRUE(started.empty());

    struct Case {
        int w, h;
    } accepted[] = {{1000, 900}, {1000, 10}};
    for (auto& c : accepted) {
        ASSERT_TRUE(pickFile(photoFile("a" + std::to_string(c.h) + ".png", c.w, c.h))) << c.w << "x" << c.h;
        EXPECT_EQ(picker->thumbnail(), picker->foto());
        clickStart();
        ASSERT_FALSE(started.empty());
        EXPECT_EQ(started.back()->photo->naturalHeight(), c.h);
        started.back()->setAlpha(0.3);
        advanceMs(FotoLevels::POLL_MS + 20);
    }
}

// A cancelled browse and a failed load leave the earlier accepted photo chosen.
TEST_F(FotoPickerTest, CancelAndFailedLoadsKeepTheEarlierPhoto) {
    openPicker();
    ASSERT_TRUE(pickFile(photoFile("ok.png", 1300, 800)));
    auto accepted = picker->foto();

    chooser->answerCancel();
    click(PHOTO_BTN_X, ROW_Y);
    ASSERT_TRUE(waitInfo(MSG_CANCELED));
    EXPECT_EQ(picker->foto(), accepted);

    // Text, a truncated PNG, a mislabelled file, a picture too large by its header, a folder, a
    // file that is gone.
    std::ofstream(files / "text.png") << "not a picture";
    auto good = photo_testing::readBytes(files / "ok.png");
    photo_testing::writeBytes(files / "cut.png", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 3));
    photo_testing::writeBytes(files / "png.jpg", good);
    auto huge = good;
    huge[16] = 0; huge[17] = 0; huge[18] = 0x4E; huge[19] = 0x20;  // 20000 wide
    photo_testing::writeBytes(files / "huge.png", huge);
    fs::create_directories(files / "folder.png");
    for (const char* name : {"text.png", "cut.png", "huge.png", "folder.png", "gone.png"}) {
        chooser->answerFile(files / name);
        click(PHOTO_BTN_X, ROW_Y);
        ASSERT_TRUE(waitInfo(MSG_FAILED)) << name;
        EXPECT_EQ(picker->foto(), accepted) << name;
        EXPECT_EQ(picker->thumbnail(), accepted) << name;
        picker->infoLine()->setText("");
    }
    // The content decides, not the name: a PNG called .jpg loads.
    ASSERT_TRUE(pickFile(files / "png.jpg"));
    accepted = picker->foto();
    clickStart();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]->photo, accepted);
}

// Without a chooser the test picture is offered, and it passes the width check.
TEST_F(FotoPickerTest, NoBrowsingTakesTheTestPicture) {
    chooser.reset();
    photo_testing::NoChooser none(dataDir / "nobin");
    openPicker();
    click(PHOTO_BTN_X, ROW_Y);
    EXPECT_EQ(infoText(), MSG_NO_BROWSING);
    ASSERT_NE(picker->foto(), nullptr);
    EXPECT_GE(picker->foto()->naturalWidth(), 1000);
    auto first = picker->foto();
    click(PHOTO_BTN_X, ROW_Y);
    EXPECT_NE(picker->foto(), first);  // a new copy at every press
    EXPECT_EQ(picker->thumbnail(), picker->foto());
    EXPECT_EQ(first->parent(), nullptr);
    clickStart();
    ASSERT_EQ(started.size(), 1u);
}

// Steps inside the ranges click and hint; at a range's end a step does nothing at all.
TEST_F(FotoPickerTest, OptionsAtTheirRangeEnds) {
    openPicker();
    struct Case {
        int option;
        bool up;
        int presses;
        double end;
        std::string hint;  // shown by a step in this direction ("" none)
    } cases[] = {
        {0, true, 3, 3, ""},
        {0, false, 6, 1, ""},
        {1, true, 6, 40, ""},
        {1, false, 8, 10, "Чем меньше размер блоков, тем медленее будет обрабатываться графика"},
        {2, true, 14, 8, "Чем больше разница цвета, тем реже будут попадаться блоки"},
        {2, false, 15, 1.5, "Чем меньше разница цвета, тем больше будет препятствий"},
    };
    auto value = [&](int o) {
        return o == 0 ? picker->sizeDecrease() : o == 1 ? double(picker->blockSize()) : picker->difference();
    };
    for (auto& c : cases) {
        picker->infoLine()->setText("");
        double before = value(c.option);
        int clicks = pf::sound::playCount("SoundLevCl");
        for (int i = 0; i < c.presses; ++i) click(COL_X[c.option], c.up ? UP_Y : DOWN_Y);
        EXPECT_EQ(value(c.option), c.end) << c.option << (c.up ? " up" : " down");
        EXPECT_EQ(picker->valueText(c.option)->text(), FotoLevels::valueString(c.end));
        EXPECT_EQ(infoText(), c.end == before ? "" : c.hint);
        int moved = static_cast<int>(std::abs(c.end - before) / (c.option == 1 ? 5 : 0.5) + 0.5);
        EXPECT_EQ(pf::sound::playCount("SoundLevCl") - clicks, moved);
        // One more step at the end: no sound, no hint.
        picker->infoLine()->setText("");
        click(COL_X[c.option], c.up ? UP_Y : DOWN_Y);
        EXPECT_EQ(pf::sound::playCount("SoundLevCl") - clicks, moved);
        EXPECT_EQ(infoText(), "");
    }
    EXPECT_EQ(picker->valueText(2)->text(), "1.5");
}

// Showing blocks lifts small blocks to 20 and keeps them there; hiding leaves the size.
TEST_F(FotoPickerTest, CheckBoxAndBlockSize) {
    openPicker();
    click(COL_X[1], DOWN_Y);
    click(COL_X[1], DOWN_Y);
    EXPECT_EQ(picker->blockSize(), 10);
    int ticks = pf::sound::playCount("SoundChekClick");
    click(CHECK_X, CHECK_Y);
    EXPECT_TRUE(picker->visibleBlocks());
    EXPECT_EQ(picker->blockSize(), 20);
    EXPECT_EQ(picker->valueText(1)->text(), "20");
    EXPECT_EQ(infoText(), "Показ блоков замедляет производительность");
    auto pic = std::dynamic_pointer_cast<pf::Bitmap>(picker->checkBox()->upState);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->pictureName(), "ChekIn");
    // Down from 20 with blocks shown: clicks and hints, stays 20.
    int clicks = pf::sound::playCount("SoundLevCl");
    picker->infoLine()->setText("");
    click(COL_X[1], DOWN_Y);
    EXPECT_EQ(picker->blockSize(), 20);
    EXPECT_EQ(pf::sound::playCount("SoundLevCl") - clicks, 1);
    EXPECT_EQ(infoText(), "Чем меньше размер блоков, тем медленее будет обрабатываться графика");
    click(CHECK_X, CHECK_Y);
    EXPECT_FALSE(picker->visibleBlocks());
    EXPECT_EQ(picker->blockSize(), 20);
    EXPECT_EQ(std::dynamic_pointer_cast<pf::Bitmap>(picker->checkBox()->upState)->pictureName(), "ChekOut");
    EXPECT_EQ(pf::sound::playCount("SoundChekClick") - ticks, 2);
    click(COL_X[1], DOWN_Y);
    EXPECT_EQ(picker->blockSize(), 15);
}

// A car chosen in the picker's own shop drives its photo levels; the main menu keeps its car,
// and a second visit starts afresh.
TEST_F(FotoPickerTest, OwnCarShopAndASecondVisitStartsAfresh) {
    SaveCarGame::init();
    SaveCarGame::setCarStage(3, 1);
    openPicker();
    ASSERT_TRUE(pickFile(photoFile("ok.png", 1200, 900)));
    click(COL_X[0], DOWN_Y);
    click(CHECK_X, CHECK_Y);
    click(CARS_BTN_X, ROW_Y);
    auto shop = picker->carsMenu();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(picker->previewCarcase(), nullptr);
    EXPECT_TRUE(picker->pollRunning());
    frames(2);
    pf::Rect car3 = shop->carButton(3)->getBounds(nullptr);
    click(car3.x + car3.w / 2, car3.y + car3.h / 2);
    pf::Rect choose = shop->chooseButton()->getBounds(nullptr);
    click(choose.x + choose.w / 2, choose.y + choose.h / 2);
    advanceMs(FotoLevels::POLL_MS + 20);
    EXPECT_EQ(picker->carsMenu(), nullptr);
    EXPECT_EQ(picker->carNumber(), 3);
    ASSERT_NE(picker->previewCarcase(), nullptr);
    EXPECT_FALSE(picker->pollRunning());
    clickStart();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]->car, 3);

    // Leave: the picker goes at the main menu's next poll, whose car is still car 1.
    started[0]->setAlpha(0.3);
    advanceMs(FotoLevels::POLL_MS + 20);
    click(MENU_X, MENU_Y);
    EXPECT_NEAR(picker->alpha(), 0.3, 1e-9);
    advanceMs(Drovetta::POLL_MS + 20);
    EXPECT_EQ(child<FotoLevels>("fotoLevels"), nullptr);
    EXPECT_EQ(levelButtonCount(), Drovetta::COUNT_L);
    menu_testing::MenuTest::clickStart();
    ASSERT_NE(lastLevel(), nullptr);
    EXPECT_EQ(lastLevel()->car, 1);
    lastLevel()->close();
    advanceMs(Drovetta::POLL_MS + 20);

    openPicker();
    EXPECT_EQ(picker->foto(), nullptr);
    EXPECT_EQ(picker->thumbnail(), nullptr);
    EXPECT_EQ(picker->startButton(), nullptr);
    EXPECT_EQ(picker->carNumber(), 1);
    EXPECT_EQ(picker->sizeDecrease(), 3);
    EXPECT_EQ(picker->blockSize(), 20);
    EXPECT_EQ(picker->difference(), 2.5);
    EXPECT_FALSE(picker->visibleBlocks());
    EXPECT_EQ(infoText(), MSG_OPEN);
}

// A picker left while its chooser is open or its load runs gets nothing afterwards, and a
// photo loaded while a level runs waits as the thumbnail under it.
TEST_F(FotoPickerTest, LoadsThatOutliveTheirScreen) {
    openPicker();
    chooser->answerFile(photoFile("big.png", 4000, 3000));
    click(PHOTO_BTN_X, ROW_Y);
    ASSERT_TRUE(waitInfo(MSG_ASYNC));
    click(MENU_X, MENU_Y);
    advanceMs(Drovetta::POLL_MS + 20);
    EXPECT_EQ(child<FotoLevels>("fotoLevels"), nullptr);
    std::weak_ptr<FotoLevels> gone = picker;
    picker.reset();
    EXPECT_TRUE(gone.expired());
    pf::picker::ImageLoader::waitAll();
    frames(5);

    chooser->setDelay(30);  // a chooser nobody answers
    openPicker();
    click(PHOTO_BTN_X, ROW_Y);
    frames(2);
    click(MENU_X, MENU_Y);
    advanceMs(Drovetta::POLL_MS + 20);
    picker.reset();
    frames(5);
    chooser->setDelay(0);

    openPicker();
    ASSERT_TRUE(pickFile(photoFile("one.png", 1200, 900)));
    auto first = picker->foto();
    clickStart();
    ASSERT_EQ(started.size(), 1u);
    auto level = started[0];
    // While the level runs, a browse that was still open delivers a new photo.
    chooser->answerFile(photoFile("two.png", 1400, 900));
    ASSERT_TRUE(picker->photoButton());
    picker->photoButton()->notify(*std::make_unique<pf::Event>(pf::Event{pf::EventType::Click}));
    ASSERT_TRUE(waitInfo(MSG_LOADED));
    EXPECT_EQ(level->photo, first);
    EXPECT_EQ(first->parent(), level.get());
    ASSERT_NE(picker->thumbnail(), nullptr);
    EXPECT_LT(picker->getChildIndex(picker->thumbnail().get()), picker->getChildIndex(level.get()));
    level->setAlpha(0.3);
    advanceMs(FotoLevels::POLL_MS + 20);
    EXPECT_EQ(picker->thumbnail()->naturalWidth(), 1400);
    EXPECT_NE(first->parent(), picker.get());
}

namespace {

namespace pfiles = picture_files;

// A picture every lossless format keeps exactly: no two neighbours alike.
std::uint32_t noise(int x, int y) {
    std::uint32_t v = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    return (v * 2654435761u) >> 8;
}

// A picture within the limits that takes its decoder a while: 49 megapixels, progressive,
// with as many empty scans as are allowed.
const pfiles::Bytes& slowPicture() {
    static const pfiles::Bytes b = pfiles::withEmptyScans(
        pfiles::jpeg(7000, 7000, [](int x, int y) { return (x / 100 + y / 100) & 1 ? 0x90C0F0 : 0x203010; }, 75, true),
        pf::picker::MAX_JPEG_SCANS - 16);
    return b;
}

}  // namespace

// Hostile pictures picked through the menu (the GIF that crashed the game, the PNG whose chunk
// claims 2 GB, a JPEG of 1000 empty scans, a name with a line break whose first line names a
// picture, a FIFO) and a decoder that crashes each end with the failed-load message within the
// deadline; the earlier photo stays chosen and starts.
TEST_F(FotoPickerTest, HostilePicturesFailWithinTheDeadline) {
    openPicker();
    ASSERT_TRUE(pickFile(photoFile("ok.png", 1300, 800)));
    auto accepted = picker->foto();
    auto put = [&](const std::string& name, const pfiles::Bytes& b) {
        photo_testing::writeBytes(files / name, b);
        return files / name;
    };
    put("lzw7.gif", pfiles::gifThatCrashedSdlImage());
    put("huge.png", pfiles::pngWithHugeChunk());
    put("scans.jpg", pfiles::withEmptyScans(pfiles::jpeg(4000, 3000, [](int, int) { return 0x808080; }, 75, true), 1000));
    photoFile("first", 1500, 900);  // "first\nsecond.png" would be cut to this
    put("first\nsecond.png", photo_testing::readBytes(files / "first"));
    ASSERT_EQ(::mkfifo((files / "fifo.png").c_str(), 0600), 0);
    for (const char* name : {"lzw7.gif", "huge.png", "scans.jpg", "first\nsecond.png", "fifo.png"}) {
        picker->infoLine()->setText("");
        chooser->answerFile(files / name);
        click(PHOTO_BTN_X, ROW_Y);
        auto t0 = std::chrono::steady_clock::now();
        ASSERT_TRUE(waitInfo(MSG_FAILED, pf::picker::protocol::DEADLINE_MS / 1000 + 1)) << name << ": " << infoText();
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(static_cast<int>(pf::picker::protocol::DEADLINE_MS))) << name;
        EXPECT_EQ(picker->foto(), accepted) << name;
        EXPECT_EQ(picker->thumbnail(), accepted) << name;
    }
    // A decoder that dies of a signal on a sound picture (whatever decoder is inside) is a
    // failed load too.
    std::ofstream(dataDir / "crashing-decoder") << "#!/bin/sh\nkill -SEGV $$\n";
    ::chmod((dataDir / "crashing-decoder").c_str(), 0755);
    pf::picker::DecodeJob::useDecoder(dataDir / "crashing-decoder");
    chooser->answerFile(photoFile("sound.png", 1400, 800));
    click(PHOTO_BTN_X, ROW_Y);
    const bool failed = waitInfo(MSG_FAILED, pf::picker::protocol::DEADLINE_MS / 1000);
    pf::picker::DecodeJob::useDecoder({});
    ASSERT_TRUE(failed) << infoText();
    EXPECT_EQ(picker->foto(), accepted);
    clickStart();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]->photo, accepted);
    EXPECT_EQ(photo_testing::runningDecoders(), 0);
}

// Six picks in a row, each made while the one before still decodes: each ends the decode
// before it, so at most one decoder ever runs, and the last pick is the photo.
TEST_F(FotoPickerTest, SixPicksInARowLeaveOneDecode) {
    openPicker();
    for (int i = 0; i < 5; ++i) photo_testing::writeBytes(files / ("slow" + std::to_string(i) + ".jpg"), slowPicture());
    photoFile("last.png", 1234, 800);
    for (int i = 0; i < 6; ++i) {
        chooser->answerFile(files / (i < 5 ? "slow" + std::to_string(i) + ".jpg" : std::string("last.png")));
        click(PHOTO_BTN_X, ROW_Y);
        ASSERT_TRUE(waitInfo(MSG_ASYNC)) << i;
        frames(2);
        EXPECT_LE(photo_testing::runningDecoders(), 1) << "after pick " << i + 1;
    }
    ASSERT_TRUE(waitInfo(MSG_LOADED));
    EXPECT_EQ(picker->foto()->naturalWidth(), 1234);
    EXPECT_TRUE(photo_testing::until([] { return photo_testing::runningDecoders() == 0; }, [] {}, 1));
}

// Leaving the picker while a large picture decodes ends the decode at once; and a game that
// quits while one runs is gone at once, its decoder with it.
TEST_F(FotoPickerTest, LeavingOrQuittingNeverWaitsForADecode) {
    const auto slow = files / "slow.jpg";
    photo_testing::writeBytes(slow, slowPicture());
    openPicker();
    chooser->answerFile(slow);
    click(PHOTO_BTN_X, ROW_Y);
    ASSERT_TRUE(waitInfo(MSG_ASYNC));
    ASSERT_TRUE(photo_testing::until([] { return photo_testing::runningDecoders() == 1; }, [this] { frames(1); }, 2));
    click(MENU_X, MENU_Y);
    advanceMs(Drovetta::POLL_MS + 20);
    ASSERT_EQ(child<FotoLevels>("fotoLevels"), nullptr);
    auto t0 = std::chrono::steady_clock::now();
    picker.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(100));
    EXPECT_TRUE(photo_testing::until([] { return photo_testing::runningDecoders() == 0; }, [] {}, 1));

    // Quitting: a copy of this process starts the load and ends as the game does at its exit.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    auto q0 = std::chrono::steady_clock::now();
    pid_t game = ::fork();
    if (game == 0) {
        ::close(fds[0]);
        pf::picker::ImageLoader loader;
        loader.load({slow.string(), true});
        for (int i = 0; i < 200 && photo_testing::runningDecoders() == 0; ++i) ::usleep(5000);
        int n = photo_testing::runningDecoders();
        (void)!::write(fds[1], &n, sizeof n);
        std::exit(0);
    }
    ::close(fds[1]);
    int decoders = -1;
    ASSERT_EQ(::read(fds[0], &decoders, sizeof decoders), static_cast<ssize_t>(sizeof decoders));
    ::close(fds[0]);
    EXPECT_EQ(decoders, 1);
    int status = 0;
    ASSERT_EQ(::waitpid(game, &status, 0), game);
    EXPECT_LT(std::chrono::steady_clock::now() - q0, std::chrono::seconds(1));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A picked photo keeps only some of its pixels, yet its blocks are those of all its pixels,
// for every block size and colour difference the picker offers, tall and short photos alike.
TEST_F(FotoPickerTest, PickedPhotoGivesTheBlocksOfItsFullPixels) {
    openPicker();
    for (auto [w, h] : {std::pair{1600, 1200}, std::pair{1100, 700}}) {
        const auto f = files / ("noise" + std::to_string(h) + ".png");
        photo_testing::writeBytes(f, pfiles::png(w, h, noise));
        ASSERT_TRUE(pickFile(f));
        const auto photo = picker->foto();
        ASSERT_EQ(photo->naturalWidth(), w);
        EXPECT_LE(photo->preview()->width() * photo->preview()->height(), 800 * 450);
        auto full = [w = w, h = h](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h ? 0u : noise(x, y); };
        for (int k = 10; k <= 40; k += 5) {
            for (double c : {1.5, 2.5, 8.0}) {
                auto kept = foto_blocks::buildBlocks([&](int x, int y) { return photo->getPixel(x, y); }, w, h, k, c, 1);
                auto all = foto_blocks::buildBlocks(full, w, h, k, c, 1);
                ASSERT_EQ(kept.size(), all.size()) << w << "x" << h << " k " << k << " c " << c;
                for (std::size_t i = 0; i < all.size(); ++i) {
                    ASSERT_EQ(kept[i].px, all[i].px);
                    ASSERT_EQ(kept[i].py, all[i].py);
                }
                EXPECT_GT(all.size(), 0u);
            }
        }
    }
}
