#include "foto_fixture.h"

#include <set>
#include <tuple>

#include "NewLevels/FotoLevel2.h"
#include "level_fixture.h"
#include "platform/library/Library.h"

using namespace foto_testing;
namespace fs = std::filesystem;

namespace {

constexpr double GAS_X = 720, GAS_Y = 424;

// Boxes of the static bodies in a space, in the order they were added.
std::vector<std::tuple<double, double, double, double>> staticBoxes(const pf::phys::Space& space) {
    std::vector<std::tuple<double, double, double, double>> out;
    for (auto& b : space.bodies()) {
        if (b->type() != pf::phys::BodyType::Static) continue;
        for (auto& s : b->shapes()) {
            double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
            for (auto& v : s.vertices) {
                x0 = std::min(x0, v.x);
                y0 = std::min(y0, v.y);
                x1 = std::max(x1, v.x);
                y1 = std::max(y1, v.y);
            }
            out.emplace_back(x0, y0, x1 - x0, y1 - y0);
        }
    }
    return out;
}

}  // namespace

class FotoLevelTest : public FotoTest {
protected:
    fs::path testPhotoFile() {
        auto f = files / "landscape.png";
        fs::copy_file(pf::library::assetsDir() / "images" / "FotoLevels__testFoto.png", f,
                      fs::copy_options::overwrite_existing);
        return f;
    }
    std::shared_ptr<FotoLevel2> level() const { return std::dynamic_pointer_cast<FotoLevel2>(picker->level()); }
    // Messages of the info line until `last` shows, each once, in order.
    std::vector<std::string> messagesUntil(const std::string& last) {
        std::vector<std::string> seen{infoText()};
        photo_testing::until(
            [&] { return seen.back() == last; },
            [&] {
                frames(1);
                if (infoText() != seen.back()) seen.push_back(infoText());
            });
        return seen;
    }
    static int diskMoney() {
        SaveCarGame::resetForTests();
        SaveCarGame::init();
        return SaveCarGame::moneyGame();
    }
    static int diskRecord() {
        SaveCarGame::resetForTests();
        SaveCarGame::init();
        return SaveCarGame::record(0);
    }
};

// Through the screens: the main menu's photo button, a photo from the chooser, START, the run
// to the photo's right edge, the award on disk and the record in slot 0.
TEST_F(FotoLevelTest, PhotoRunFromTheMainMenuToTheResultPanel) {
    startMenu();
    const int purse = SaveCarGame::moneyGame();
    openPicker();
    chooser->answerFile(testPhotoFile());
    click(PHOTO_BTN_X, ROW_Y);
    auto seen = messagesUntil(MSG_LOADED);
    EXPECT_EQ(seen, (std::vector<std::string>{MSG_BROWSING, MSG_ASYNC, MSG_LOADED}));
    ASSERT_NE(picker->thumbnail(), nullptr);
    clickStart();
    EXPECT_EQ(infoText(), MSG_STARTED);
    auto l = level();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->numAvto(), 1);
    EXPECT_GT(l->blockCount(), 0);
    EXPECT_EQ(l->photo()->parent(), l.get());
    EXPECT_NEAR(l->photo()->getBounds(nullptr).w, 800, 1e-9);

    press(GAS_X, GAS_Y);
    int frame = 0;
    for (; frame < 60 * 60 && !l->finishedAttempt(); ++frame) frames(1);
    release(GAS_X, GAS_Y);
    ASSERT_TRUE(l->finishedAttempt()) << "car at " << l->carX() << " of " << l->courseEnd();
    EXPECT_GE(l->car()->wheel1Img()->x(), l->courseEnd());
    frames(2);
    const std::string text = level_testing::allText(l);
    EXPECT_NE(text.find("Изображение пройдено!"), std::string::npos) << text;
    const long top = level_testing::numberAfter(text, "Максимальная скорость: ");
    const long award = level_testing::numberAfter(text, "Выигрыш составил: ");
    EXPECT_GT(top, 0);
    EXPECT_EQ(award, std::min(top * 5, 2000L));
    EXPECT_EQ(diskMoney(), purse + award);
    ASSERT_NE(l->levelInfo(), nullptr);
    EXPECT_GT(l->levelInfo()->distance(), 0);
    EXPECT_EQ(diskRecord(), l->levelInfo()->distance());

    // The panel's Menu: the level dims to 0.3 and the picker's poll takes it away.
    frames(30);
    click(400, 410);
    frames(1);
    EXPECT_NEAR(l->alpha(), 0.3, 1e-9);
    EXPECT_EQ(l->parent(), picker.get());
    advanceMs(FotoLevels::POLL_MS + 20);
    EXPECT_EQ(picker->level(), nullptr);
    EXPECT_EQ(picker->thumbnail(), l->photo());
}

// Same photo and options, same blocks on every restart; with blocks hidden the bodies are the
// same and only the pictures are missing.
TEST_F(FotoLevelTest, BlocksRepeatOnRestartAndHiddenBlocksKeepTheirBodies) {
    openPicker();
    ASSERT_TRUE(pickFile(testPhotoFile()));
    click(CHECK_X, CHECK_Y);  // shown
    for (int i = 0; i < 4; ++i) click(COL_X[0], DOWN_Y);  // car size 1: the course is the photo's width
    clickStart();
    auto shown = level();
    ASSERT_NE(shown, nullptr);
    const auto boxes = staticBoxes(*shown->space());
    ASSERT_EQ(static_cast<int>(boxes.size()), shown->blockCount());
    EXPECT_FALSE(shown->blockColumns().empty());
    ASSERT_NE(shown->finishPicture(), nullptr);
    EXPECT_NEAR(shown->finishPicture()->x(), 2000, 1e-9);
    EXPECT_NEAR(shown->finishPicture()->y(), 1500 / 4.0, 1e-9);
    EXPECT_NEAR(shown->car()->carcaseImg()->alpha(), 0.8, 1e-9);
    for (int i = 0; i < 2; ++i) {
        frames(40);
        key(82);  // R
        frames(1);
        EXPECT_EQ(staticBoxes(*shown->space()), boxes) << "restart " << i;
        EXPECT_FALSE(shown->running());
    }
    // Only the columns in view are drawn.
    frames(1);
    int drawn = 0;
    for (auto& c : shown->blockColumns()) drawn += c->visible();
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, static_cast<int>(shown->blockColumns().size()));

    click(70, 426);  // Menu
    advanceMs(FotoLevels::POLL_MS + 20);
    ASSERT_EQ(picker->level(), nullptr);
    click(CHECK_X, CHECK_Y);  // hidden
    clickStart();
    auto hidden = level();
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(staticBoxes(*hidden->space()), boxes);
    EXPECT_TRUE(hidden->blockColumns().empty());
    EXPECT_EQ(hidden->finishPicture(), nullptr);
    EXPECT_EQ(hidden->car()->carcaseImg()->alpha(), 0);
    EXPECT_EQ(hidden->car()->wheel1Img()->alpha(), 0);
}

// The start state: bodies move at once, pictures and the marker wait for the slow tick that
// ends it, within a second.
TEST_F(FotoLevelTest, StartStateHoldsThePicturesUntilTheSlowTick) {
    openPicker();
    ASSERT_TRUE(pickFile(testPhotoFile()));
    clickStart();
    auto l = level();
    ASSERT_NE(l, nullptr);
    const double picY = l->car()->carcaseImg()->y();
    const double markY = l->markerCarcase()->y();
    EXPECT_NEAR(l->car()->carcase()->x(), 150, 1e-9);  // the reference point, read as world units
    EXPECT_NEAR(l->car()->carcase()->y(), 1500 / 5 - 200, 1e-9);
    frames(5);
    EXPECT_FALSE(l->running());
    EXPECT_GT(l->car()->carcase()->y(), 1500 / 5 - 200 + 1.0);  // the body falls
    EXPECT_EQ(l->car()->carcaseImg()->y(), picY);
    EXPECT_EQ(l->markerCarcase()->y(), markY);
    advanceMs(1000);
    EXPECT_TRUE(l->running());
    EXPECT_NEAR(l->car()->carcaseImg()->y(), l->car()->carcase()->y(), 1e-9);
    EXPECT_NEAR(l->markerCarcase()->x(), l->car()->carcaseImg()->x() * l->coefBW(), 1e-9);
    EXPECT_NEAR(l->markerCarcase()->y(), l->car()->carcaseImg()->y() * l->coefBH(), 1e-9);
    // The camera holds the car picture at stage (200, 260).
    pf::Point p = l->car()->carcaseImg()->localToGlobal({0, 0});
    EXPECT_NEAR(p.x, 200, 1e-6);
    EXPECT_NEAR(p.y, 260, 1e-6);
}

// Where no block lies under the car it falls without end, the camera going down with it; the
// pause stops the fall, the camera and both ticks' work.
TEST_F(FotoLevelTest, NothingStopsAFallButThePause) {
    SaveCarGame::init();
    std::vector<std::uint32_t> px(1000u * 1500u, 0xFFFFFFFFu);  // white: no cell leaves the band
    auto photo = std::make_shared<pf::picker::Photo>(std::make_shared<pf::BitmapData>(1000, 1500, std::move(px)),
                                                     nullptr);
    auto l = std::make_shared<FotoLevel2>(photo, 1, 3, 20, 2.5, false);
    stage().addChild(l);
    EXPECT_EQ(l->blockCount(), 0);
    advanceMs(3000);
    ASSERT_TRUE(l->running());
    const double y = l->car()->carcaseImg()->y();
    EXPECT_GT(y, 1000);
    EXPECT_NEAR(l->car()->carcaseImg()->localToGlobal({0, 0}).y, 260, 1e-6);
    click(760, 100);  // pause
    frames(1);
    ASSERT_TRUE(l->paused());
    const double held = l->car()->carcase()->y();
    const int ticks = l->slowTick()->currentCount();
    advanceMs(1000);
    EXPECT_EQ(l->car()->carcase()->y(), held);
    EXPECT_GT(l->slowTick()->currentCount(), ticks);  // the tick counts on, doing nothing
    click(760, 100);
    advanceMs(500);
    EXPECT_GT(l->car()->carcase()->y(), held);
    EXPECT_FALSE(l->finishedAttempt());
}

// Blocks shown or hidden (the picker's default), the driver is the same: the marker's driver
// rides on the photo with him and a crush above 180000 kills him.
TEST_F(FotoLevelTest, DriverLivesAndDiesAlikeWithBlocksShownOrHidden) {
    openPicker();
    ASSERT_TRUE(pickFile(testPhotoFile()));
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "blocks shown" : "blocks hidden");
        if (shown) click(CHECK_X, CHECK_Y);
        clickStart();
        auto l = level();
        ASSERT_NE(l, nullptr);
        ASSERT_EQ(l->blocksShown(), shown);
        CarRig* rig = l->car();
        ASSERT_NE(rig->driver(), nullptr);
        EXPECT_EQ(rig->driverImg()->alpha(), shown ? 1 : 0);
        advanceMs(1500);
        ASSERT_TRUE(l->running());
        const auto& mark = l->markerDriver();
        ASSERT_NE(mark, nullptr);
        EXPECT_NEAR(rig->driverImg()->x(), rig->driver()->x(), 1e-9);
        EXPECT_NEAR(mark->x(), rig->driverImg()->x() * l->coefBW(), 1e-9);
        EXPECT_NEAR(mark->y(), rig->driverImg()->y() * l->coefBH() - FotoLevels::DEFAULT_SIZE, 1e-9);

        // A heavy block dropped on his head.
        auto weight = pf::phys::Body::create(pf::phys::BodyType::Dynamic, rig->driver()->x(), rig->driver()->y() - 60);
        weight->addShape(pf::phys::Shape::box(40, 40));
        weight->setMass(5000);
        weight->setVelocity({0, 600});
        l->space()->add(weight);
        double worst = 0;
        for (int i = 0; i < 60 && !rig->damageState().driverDown; ++i) {
            frames(1);
            worst = std::max(worst, rig->driver()->crush());
        }
        EXPECT_GT(worst, 180000);
        EXPECT_TRUE(rig->damageState().driverDown) << "worst crush " << worst;

        click(70, 426);  // Menu
        advanceMs(FotoLevels::POLL_MS + 20);
        ASSERT_EQ(picker->level(), nullptr);
    }
}
