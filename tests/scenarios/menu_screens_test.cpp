// The main menu's other screens: exit dialog and back key, credits, car shop, banner, music.
#include "scenarios/menu_fixture.h"

#include "other/About.h"
#include "other/MenuCars.h"
#include "other/Reklama.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"

using menu_testing::MenuTest;

namespace {

std::shared_ptr<pf::DisplayObject> creditsPanel(pf::Stage& st) {
    for (auto& c : st.children())
        if (c->name == "autors") return c;
    return nullptr;
}

TEST_F(MenuTest, BackKeyOpensOneExitDialogOverAnyScreen) {
    startMenu();
    clickStart();  // a level runs
    int otherListener = 0;
    pf::Subscription later = input().addAppKeyListener([&](pf::Event&) { ++otherListener; });
    key(pf::Input::BACK_KEY);
    auto dialog = exitDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(menu->getChildAt(menu->numChildren() - 1), dialog);
    EXPECT_EQ(otherListener, 0);  // the menu keeps the back key to itself
    EXPECT_TRUE(pf::ads::isShown());
    key(pf::Input::BACK_KEY);
    EXPECT_EQ(countOf<GameExit>(), 1);
    EXPECT_EQ(exitDialog(), dialog);
    key(pf::Input::R_KEY);
    EXPECT_EQ(otherListener, 1);
    // The dialog covers everything under it.
    EXPECT_TRUE(dialog->contains(stage().hitTarget(400, 110)));
}

TEST_F(MenuTest, ExitDialogReturnClosesThroughThePollAndExitQuits) {
    startMenu();
    key(pf::Input::BACK_KEY);
    frames(1);
    auto dialog = exitDialog();
    ASSERT_NE(dialog, nullptr);
    click(260, 300);  // return
    EXPECT_EQ(dialog->alpha(), GameExit::CLOSE_ALPHA);
    EXPECT_FALSE(pf::ads::isShown());
    EXPECT_FALSE(Reklama::isShowB());
    EXPECT_EQ(exitDialog(), dialog);  // still up until the poll
    advanceMs(Drovetta::POLL_MS + 20);
    EXPECT_EQ(exitDialog(), nullptr);
    EXPECT_FALSE(app->quitting());
    // A new dialog after the old one went; this time return, then exit before the poll.
    key(pf::Input::BACK_KEY);
    ASSERT_NE(exitDialog(), nullptr);
    click(260, 300);
    click(540, 300);
    EXPECT_TRUE(app->quitting());
}

TEST_F(MenuTest, CreditsToggleAndTheBackKeyClosesThem) {
    startMenu();
    auto about = child<About>("about");
    ASSERT_NE(about, nullptr);
    auto btn = std::dynamic_pointer_cast<pf::SimpleButton>(about->getChildAt(0));
    ASSERT_NE(btn, nullptr);
    EXPECT_DOUBLE_EQ(btn->width(), 110);
    EXPECT_DOUBLE_EQ(btn->height(), 30);
    EXPECT_EQ(btn->alpha(), 0.5);
    EXPECT_EQ(creditsPanel(stage()), nullptr);

    click(740, 18);
    auto panel = creditsPanel(stage());
    ASSERT_NE(panel, nullptr);
    EXPECT_DOUBLE_EQ(btn->width(), 100);
    EXPECT_DOUBLE_EQ(btn->height(), 28);
    EXPECT_EQ(btn->alpha(), 1);
    EXPECT_EQ(panel->alpha(), 0.9);
    EXPECT_EQ(stage().getChildAt(stage().numChildren() - 1), panel);  // over every screen
    click(740, 18);
    EXPECT_EQ(creditsPanel(stage()), nullptr);
    EXPECT_DOUBLE_EQ(btn->width(), 110);
    EXPECT_EQ(btn->alpha(), 0.5);

    click(740, 18);
    click(400, 250);  // a click on the panel closes it as well
    EXPECT_EQ(creditsPanel(stage()), nullptr);
    EXPECT_EQ(btn->alpha(), 0.5);

    click(740, 18);
    key(pf::Input::BACK_KEY);
    EXPECT_EQ(creditsPanel(stage()), nullptr);
    EXPECT_DOUBLE_EQ(btn->width(), 110);
    EXPECT_EQ(btn->alpha(), 0.5);
    EXPECT_NE(exitDialog(), nullptr);
}

TEST_F(MenuTest, CarShopChoiceReachesThePreview) {
    SaveCarGame::init();
    SaveCarGame::setCarStage(2, 1);  // car 2 bought
    startMenu();
    auto carcase = [&]() -> std::string {
        for (auto& c : menu->children())
            if (auto b = std::dynamic_pointer_cast<pf::Bitmap>(c); b && b->pictureName().rfind("carcase", 0) == 0)
                return b->pictureName();
        return {};
    };
    EXPECT_EQ(carcase(), "carcase01_3");
    click(140, 285);
    auto shop = countOf<MenuCars>() == 1 ? std::dynamic_pointer_cast<MenuCars>(menu->getChildAt(menu->numChildren() - 1))
                                         : nullptr;
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(carcase(), "");  // the preview is down while the shop is open
    click(140, 285);           // the shop covers the button: still one shop
    EXPECT_EQ(countOf<MenuCars>(), 1);
    frames(2);
    pf::Rect car2 = shop->carButton(2)->getBounds(nullptr);
    click(car2.x + car2.w / 2, car2.y + car2.h / 2);
    pf::Rect choose = shop->chooseButton()->getBounds(nullptr);
    click(choose.x + choose.w / 2, choose.y + choose.h / 2);
    EXPECT_LT(shop->alpha(), 1);
    advanceMs(Drovetta::POLL_MS + 20);
    EXPECT_EQ(countOf<MenuCars>(), 0);
    EXPECT_EQ(carcase(), "carcase02");
    // The new car goes to the next level.
    clickStart();
    EXPECT_EQ(lastLevel()->car, 2);
}

TEST_F(MenuTest, CarPreviewSitsAroundItsCentreAtFourFifths) {
    startMenu();
    Avto model(1);
    for (auto& c : menu->children()) {
        auto b = std::dynamic_pointer_cast<pf::Bitmap>(c);
        if (!b) continue;
        const pf::BitmapPtr* src = nullptr;
        for (auto* p : {&model.getCarcaseImg(), &model.getWheel1Img(), &model.getWheel2Img(), &model.getCarOpt1()})
            if (*p && (*p)->pictureName() == b->pictureName()) src = p;
        if (!src) continue;
        SCOPED_TRACE(b->pictureName());
        EXPECT_DOUBLE_EQ(b->x(), (*src)->x() * 0.8 + 400);
        EXPECT_DOUBLE_EQ(b->y(), (*src)->y() * 0.8 + 280);
        EXPECT_DOUBLE_EQ(b->scaleX(), (*src)->scaleX() * 0.8);
    }
}

TEST_F(MenuTest, MenuMusicPlaysOnceAndLeavesALevelsMusicAlone) {
    int starts = pf::sound::music::startCount();
    startMenu();
    EXPECT_EQ(pf::sound::music::startCount(), starts + 1);
    EXPECT_EQ(pf::sound::music::current(), MenuMusic::FILE);
    EXPECT_TRUE(pf::sound::music::playing());
    advanceMs(3000);
    EXPECT_EQ(pf::sound::music::startCount(), starts + 1);

    // A level that starts its own music as it is made.
    Drovetta::setLevelMaker([this](int level, int car) {
        pf::sound::music::play("assets/muz1.mp3");
        auto l = std::make_shared<menu_testing::StandInLevel>(level, car);
        levels.push_back(l);
        return l;
    });
    clickStart();
    EXPECT_EQ(pf::sound::music::current(), "assets/muz1.mp3");
    EXPECT_TRUE(pf::sound::music::playing());
    pf::sound::music::stop();
    lastLevel()->close();
    advanceMs(Drovetta::POLL_MS + 20);
    EXPECT_EQ(pf::sound::music::current(), MenuMusic::FILE);
    EXPECT_TRUE(pf::sound::music::playing());
    EXPECT_EQ(pf::sound::music::startCount(), starts + 3);

    // Played to its end, the track stays silent; nothing starts it again.
    double len = pf::sound::music::lengthMs(MenuMusic::FILE);
    ASSERT_GT(len, 0);
    app->manualClock()->advance(len);  // skip the track without drawing its every frame
    frames(2);
    EXPECT_FALSE(pf::sound::music::playing());
    EXPECT_EQ(pf::sound::music::startCount(), starts + 3);
}

class ReklamaTest : public testing_support::Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        pf::ads::reset();
        Reklama::init();
    }
};

TEST_F(ReklamaTest, InitAloneShowsNothingAndRunsNoRehide) {
    EXPECT_FALSE(Reklama::isShowB());
    EXPECT_EQ(Reklama::variant(), 2u);
    EXPECT_EQ(std::string(pf::ads::unitId()).size(), 38u);
    pf::ads::showBanner();  // the network shows one by itself
    advanceMs(5000);
    EXPECT_TRUE(pf::ads::isShown());
}

TEST_F(ReklamaTest, HiddenBannerIsHiddenAgainEveryTwoSeconds) {
    Reklama::showB();
    EXPECT_TRUE(pf::ads::isShown());
    EXPECT_TRUE(Reklama::isShowB());
    Reklama::hideB();
    EXPECT_FALSE(pf::ads::isShown());
    EXPECT_FALSE(Reklama::isShowB());
    for (int i = 0; i < 3; ++i) {
        pf::ads::showBanner();
        advanceMs(Reklama::REHIDE_MS + 20);
        EXPECT_FALSE(pf::ads::isShown()) << i;
    }
    // showB right after hideB: no re-hide follows.
    Reklama::hideB();
    Reklama::showB();
    advanceMs(3 * Reklama::REHIDE_MS);
    EXPECT_TRUE(pf::ads::isShown());
    EXPECT_TRUE(Reklama::isShowB());
    // showB while shown shows it anew.
    int shows = pf::ads::showCount();
    Reklama::showB();
    EXPECT_TRUE(pf::ads::isShown());
    EXPECT_TRUE(Reklama::isShowB());
    EXPECT_EQ(pf::ads::showCount(), shows + 1);
}

TEST_F(ReklamaTest, HideKeepsARunningRehideOnItsBeat) {
    Reklama::hideB();
    advanceMs(1500);
    Reklama::hideB();  // the running timer goes on unchanged
    pf::ads::showBanner();
    advanceMs(600);  // 2100 ms after the first hide
    EXPECT_FALSE(pf::ads::isShown());
}

}  // namespace
