// The car shop and the tuning panel played through pointer events at their buttons, with
// the save file checked on disk after each rewrite.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Avto.h"
#include "Data/SaveCarGame.h"
#include "other/CarTuning.h"
#include "other/MenuCars.h"
#include "platform/display/Stage.h"
#include "shop_support.h"
#include "support/SavedGame.h"
#include "support/TinyDisk.h"

using shop_test::SavedFile;

namespace {

// Screen places of the shop and the panel.
constexpr double BUY_X = 690, BUY_Y = 380;  // buy and choose share it
constexpr double TUNE_X = 400, TUNE_Y = 320;
constexpr double MENU_X = 80, MENU_Y = 390;
// PANEL_BUY is clicked both on a panel the shop opened and on one added straight to the stage, so
// the panel has to lie at the same stage position either way.
constexpr double PANEL_BUY_X = 400, PANEL_BUY_Y = 300;
constexpr double PANEL_MENU_X = 104, PANEL_MENU_Y = 410;

// Centre of car n's button as the shop first lays it out (120 wide, 20 apart).
double carX(int n) { return 90 + 140 * ((n - 1) % 12) + 60; }
// Cars 13 to 19 wrap to a second row under the first columns: car 14 is at (290, 210), right below
// car 2 at (290, 99). The places hold only until a drag moves the rows.
double carY(int n) { return n <= 12 ? 64 + 35 : 175 + 35; }

// Drives the shop by clicks and checks the outcome in three places: the rewrites recorded since
// the last takeWrites(), the save file itself, and the values SaveCarGame returns. A car text has
// one character per car, indexed by car number, so position 0 belongs to no car and '0' means not
// owned.
class Shop : public testing_support::HeadlessWithSave {
protected:
    // The base goes first because savePath is built from its dataDir. Watching starts before the
    // test body, so the writes of given() and of opening the shop are recorded too.
    void SetUp() override {
        HeadlessWithSave::SetUp();
        savePath = (dataDir / "gameSettings.xml").string();
        shop_test::watchSaveFile(savePath);
    }
    // Watching ends before anything is taken down. The shop is a member and would otherwise live
    // until the fixture's destructor, after the base has already torn down.
    void TearDown() override {
        shop_test::stopWatching();
        shop.reset();
        HeadlessWithSave::TearDown();
    }
    // Sets the purse and the car text, then throws away the rewrites this caused, so that the next
    // takeWrites() counts only what the test itself did.
    void given(int money, const std::string& cars) {
        SaveCarGame::moneyGame(money);
        SaveCarGame::haveCars(cars);
        shop_test::takeWrites();
    }
    // The starting text with one character replaced: carsWith(2, '1') begins "011". Car 1
    // therefore stays owned at stage 1 unless it is the car being changed.
    static std::string carsWith(int car, char d) {
        std::string c = SaveCarGame::DEFAULT_CARS;
        c[static_cast<size_t>(car)] = d;
        return c;
    }
    void openShop(int carInUse = 1) {
        shop = stage().addChild(std::make_shared<MenuCars>(carInUse));
        frames(1);
    }
    // Opens the shop with car n in use, picks it and opens its tuning panel.
    CarTuning* openPanel(int car) {
        // The car must be owned. For a car for sale the tuning button is parked at a negative x,
        // and the click at TUNE_X, TUNE_Y would miss it. Callers check the result for null, and
        // must not use the pointer once the shop has dropped its panel.
        openShop(car);
        click(carX(car), carY(car));
        click(TUNE_X, TUNE_Y);
        return shop->tuningPanel();
    }
    // Reads the file and not SaveCarGame's values; the two differ while a write is still owed, as
    // on a full disk.
    SavedFile onDisk() const { return shop_test::readSaveFile(savePath); }

    std::string savePath;
    std::shared_ptr<MenuCars> shop;
};

}  // namespace

TEST_F(Shop, NewPlayerBuysAnAffordableCarAndChoosesIt) {
    // "N" is the unset car text. Opening the shop replaces it with the default text, while a text
    // that is already set is left as it is.
    ASSERT_EQ(SaveCarGame::haveCars(), "N");
    openShop();
    // Opening wrote the default car text, once.
    auto w = shop_test::takeWrites();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].cars, SaveCarGame::DEFAULT_CARS);
    EXPECT_EQ(w[0].money, "1500");
    EXPECT_EQ(shop->ownershipMark(1)->pictureName(), "GalImg");
    for (int n = 2; n <= 19; ++n) EXPECT_EQ(shop->ownershipMark(n)->pictureName(), "Coin2Img") << n;
    EXPECT_EQ(shop->descriptionLine()->text(), "Выберите автомобиль");
    EXPECT_EQ(shop->moneyLine()->text(), "Количество денег: 1500");

    // Car 3 costs 3000: red price, dimmed buy button, and pressing it does nothing.
    click(carX(3), carY(3));
    EXPECT_EQ(shop->carButton(3)->alpha(), 1);
    EXPECT_EQ(shop->carButton(2)->alpha(), 0.7);
    EXPECT_EQ(shop->priceLine()->text(), "Цена: 3000");
    EXPECT_EQ(shop->priceLine()->format().color, 0xAA0000u);
    EXPECT_EQ(shop->priceLine()->alpha(), 1);
    EXPECT_EQ(shop->buyButton()->x(), BUY_X);
    EXPECT_EQ(shop->buyButton()->alpha(), 0.4);
    // Hidden buttons stay in the shop and are moved to a negative x. This lets buy and choose
    // share one place: a click there reaches whichever of them is shown.
    EXPECT_LT(shop->chooseButton()->x(), 0) << "choose is hidden for a car for sale";
    EXPECT_LT(shop->tuneButton()->x(), 0);
    EXPECT_EQ(shop->descriptionLine()->text(), std::string(16, ' ') + "Популярный немецкий автомобиль прошлого века.");
    click(BUY_X, BUY_Y);
    EXPECT_TRUE(shop_test::takeWrites().empty());
    EXPECT_EQ(shop->buyButton()->width(), 180);

    // Car 2 costs exactly the purse.
    click(carX(2), carY(2));
    // A price equal to the purse still counts as affordable: 1500 against 1500.
    EXPECT_EQ(shop->priceLine()->text(), "Цена: 1500");
    EXPECT_EQ(shop->priceLine()->format().color, 0x008800u);
    EXPECT_EQ(shop->buyButton()->alpha(), 1);
    // Press and release are sent apart because the shrunken size can be seen only between them;
    // the release brings back 180, checked below.
    press(BUY_X, BUY_Y);
    EXPECT_EQ(shop->buyButton()->width(), 150);
    EXPECT_EQ(shop->buyButton()->height(), 54);
    release(BUY_X, BUY_Y);
    w = shop_test::takeWrites();
    // Two separate rewrites could leave a file with the car but the old purse, or the reverse, if
    // the second one failed. ASSERT also guards the w[0] reads that follow.
    ASSERT_EQ(w.size(), 1u) << "the car and the purse in one rewrite";
    EXPECT_EQ(w[0].cars, carsWith(2, '1'));
    EXPECT_EQ(w[0].money, "0");
    EXPECT_EQ(onDisk().money, "0");
    EXPECT_EQ(onDisk().cars, carsWith(2, '1'));
    EXPECT_EQ(shop->moneyLine()->text(), "Количество денег: 0");
    EXPECT_EQ(shop->ownershipMark(2)->pictureName(), "GalImg");
    EXPECT_EQ(shop->ownershipMark(2)->x(), 290);
    EXPECT_EQ(shop->ownershipMark(2)->y(), 25);
    EXPECT_EQ(shop->chooseButton()->x(), BUY_X);
    EXPECT_LT(shop->buyButton()->x(), 0);
    EXPECT_EQ(shop->buyButton()->width(), 180);
    EXPECT_EQ(shop->priceLine()->alpha(), 0);
    EXPECT_EQ(shop->tuneButton()->x(), TUNE_X);

    // Choose it: close signal 0.4 and the bought car.
    click(BUY_X, BUY_Y);
    // The shop tells its owner that it is finished through its alpha: 0.4 after choosing, 0.3
    // after Menu. Nothing polls it in this fixture, so it stays on the stage and can still be
    // queried.
    EXPECT_EQ(shop->alpha(), 0.4);
    EXPECT_EQ(shop->chooseButton()->scaleX(), 0.8);
    EXPECT_EQ(shop->chooseButton()->scaleY(), 0.7);
    EXPECT_EQ(shop->getCarNum(), 2);
    EXPECT_TRUE(shop_test::takeWrites().empty()) << "choosing writes nothing";
}

TEST_F(Shop, MenuHandsBackTheCarInUseUnlessAnOwnedCarIsSelected) {
    given(5000, carsWith(9, '2'));
    openShop(9);
    EXPECT_EQ(shop->getCarNum(), 1) << "car 1 is selected at opening";
    click(carX(14), carY(14));  // for sale
    EXPECT_EQ(shop->buyButton()->x(), BUY_X);
    // Car 14 is selected but not owned, so getCarNum() falls back to the 9 given at opening.
    click(MENU_X, MENU_Y);
    EXPECT_EQ(shop->alpha(), 0.3);
    EXPECT_EQ(shop->getCarNum(), 9);
    // The shop still takes clicks after its close signal, and getCarNum() follows the selection
    // again as soon as the selected car is owned.
    click(carX(9), carY(9));  // owned
    EXPECT_EQ(shop->getCarNum(), 9);
    click(carX(1), carY(1));
    EXPECT_EQ(shop->getCarNum(), 1);
    EXPECT_LT(shop->priceLine()->alpha(), 1);
}

// Follows one purse through two sales, 2500 - 1200 = 1300 and 1300 - 1000 = 300, while car 2's
// digit goes from '1' to '3'.
TEST_F(Shop, UpgradesThroughThePanelRaiseTheDigitAndTakeThePrice) {
    given(2500, carsWith(2, '1'));
    CarTuning* panel = openPanel(2);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->infoText()->text(),
              "Текущий уровень автомобиля: 1\nУлучшить двигаетель автомобиля.\nЦена: 1200");
    EXPECT_EQ(panel->moneyLine()->text(), "Количество денег: 2500");
    ASSERT_TRUE(panel->partPicture());
    EXPECT_EQ(panel->partPicture()->pictureName(), "tunDvigImg");
    EXPECT_EQ(panel->partPicture()->x(), 700);

    press(PANEL_BUY_X, PANEL_BUY_Y);
    EXPECT_EQ(panel->buyButton()->width(), 300);
    // Taken before the release on purpose: the panel sells on the press.
    auto w = shop_test::takeWrites();
    ASSERT_EQ(w.size(), 1u) << "the stage and the purse in one rewrite";
    EXPECT_EQ(w[0].cars, carsWith(2, '2'));
    EXPECT_EQ(w[0].money, "1300");
    release(PANEL_BUY_X, PANEL_BUY_Y);
    EXPECT_EQ(panel->buyButton()->width(), 362);
    EXPECT_EQ(panel->buyButton()->height(), 73);
    // Set by a sale; the short-purse test checks that it stays false when nothing was sold.
    EXPECT_TRUE(panel->getIsRestart());
    EXPECT_EQ(panel->infoText()->text(),
              "Текущий уровень автомобиля: 2\nСделать автомобиль полноприводным\nЦена: 1000");
    EXPECT_EQ(panel->partPicture()->pictureName(), "tunPrivodImg");

    click(PANEL_BUY_X, PANEL_BUY_Y);  // to the final stage
    w = shop_test::takeWrites();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].cars, carsWith(2, '3'));
    EXPECT_EQ(w[0].money, "300");
    EXPECT_EQ(panel->infoText()->text(),
              "Текущий уровень автомобиля: 3\n" + std::string(7, ' ') + "Для этого автомобиля улучшений больше нет");
    EXPECT_EQ(panel->buyButton()->alpha(), 0.5);
    EXPECT_FALSE(panel->partPicture());
    click(PANEL_BUY_X, PANEL_BUY_Y);
    EXPECT_TRUE(shop_test::takeWrites().empty()) << "nothing left to sell";
    EXPECT_EQ(onDisk().cars, carsWith(2, '3'));
    EXPECT_EQ(onDisk().money, "300");

    // Menu on the panel: the shop's poll takes it away within 170 ms and shows the purse.
    EXPECT_EQ(shop->moneyLine()->text(), "Количество денег: 2500");
    click(PANEL_MENU_X, PANEL_MENU_Y);
    EXPECT_TRUE(panel->getIsDel());
    // 180 ms leaves a small margin over the 170 ms poll. The panel pointer is not used after this,
    // since the shop has let go of the panel.
    advanceMs(180);
    EXPECT_EQ(shop->tuningPanel(), nullptr);
    EXPECT_EQ(shop->moneyLine()->text(), "Количество денег: 300");
    EXPECT_EQ(shop->alpha(), 1) << "the panel's Menu does not close the shop";

    // The next car model reads the new stage.
    EXPECT_EQ(Avto(2).getSpeed(1), 2.5);
    EXPECT_FALSE(Avto(2).getCarOpt3());
}

TEST_F(Shop, ShortPurseShowsTheMessageAndChangesNothing) {
    // One short of the price of 4000, the closest purse that must be refused.
    given(3999, carsWith(7, '1'));
    CarTuning* panel = openPanel(7);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->infoText()->text(), "Текущий уровень автомобиля: 1\nУлучшить каркас автомобиля и колеса\nЦена: 4000"
                                         "\n\n" + std::string(14, ' ') + "Недостаточно денег для улучшения");
    EXPECT_EQ(panel->buyButton()->alpha(), 0.5);
    press(PANEL_BUY_X, PANEL_BUY_Y);
    EXPECT_EQ(panel->buyButton()->width(), 362) << "a dimmed button does not shrink";
    release(PANEL_BUY_X, PANEL_BUY_Y);
    EXPECT_TRUE(shop_test::takeWrites().empty());
    EXPECT_FALSE(panel->getIsRestart());
    EXPECT_EQ(onDisk().cars, carsWith(7, '1'));
    EXPECT_EQ(onDisk().money, "3999");
}

TEST_F(Shop, PanelSellsOffersInARowUntilThePurseRunsShort) {
    // The purse pays for the first two offers in full and leaves 4499, one short of the third at
    // 4500.
    given(3500 + 2500 + 4499, carsWith(13, '1'));
    auto panel = stage().addChild(std::make_shared<CarTuning>(13));
    for (int price : {3500, 2500}) {
        EXPECT_EQ(panel->price(), price);
        click(PANEL_BUY_X, PANEL_BUY_Y);
    }
    EXPECT_EQ(SaveCarGame::carStage(13), 3);
    EXPECT_EQ(panel->price(), 4500);
    EXPECT_NE(panel->infoText()->text().find("Недостаточно денег для улучшения"), std::string::npos);
    EXPECT_EQ(panel->buyButton()->alpha(), 0.5);
    shop_test::takeWrites();
    SaveCarGame::moneyGame(100000);  // stays dimmed for the life of the panel
    // Drops the rewrite made by the test's own purse change, so the check below speaks only of the
    // click.
    shop_test::takeWrites();
    click(PANEL_BUY_X, PANEL_BUY_Y);
    EXPECT_TRUE(shop_test::takeWrites().empty());
}

// A price of 0 must not be mistaken for having no offer: with an empty purse the button is lit,
// and the click moves the digit from '4' to '5'.
TEST_F(Shop, TheGiftUpgradeIsFree) {
    given(0, carsWith(17, '4'));
    auto panel = stage().addChild(std::make_shared<CarTuning>(17));
    EXPECT_EQ(panel->buyButton()->alpha(), 1);
    click(PANEL_BUY_X, PANEL_BUY_Y);
    EXPECT_EQ(onDisk().cars, carsWith(17, '5'));
    EXPECT_EQ(onDisk().money, "0");
    EXPECT_NE(panel->infoText()->text().find("Для этого автомобиля улучшений больше нет"), std::string::npos);
}

// For every car and every stage character, with money enough for anything: the panel
// sells exactly where its offer table has a row, moves the digit by one, keeps the text's
// length, and touches nothing else.
TEST_F(Shop, PanelSellsOnlyWhereItsTablesHaveARow) {
    const std::string chars = "0123456789x";
    for (int car = 1; car <= 19; ++car)
        for (char c : chars) {
            SCOPED_TRACE("car " + std::to_string(car) + " digit " + c);
            const std::string before = carsWith(car, c);
            given(1000000, before);
            auto panel = stage().addChild(std::make_shared<CarTuning>(car));
            click(PANEL_BUY_X, PANEL_BUY_Y);
            const auto w = shop_test::takeWrites();
            // The range check comes first because '0' marks a car that is not owned and 'x' is no
            // stage at all; only '1' to '9' are looked up as numbers.
            const bool offer = c >= '1' && c <= '9' && CarTuning::offerAt(car, c - '0') != nullptr;
            if (offer) {
                ASSERT_EQ(w.size(), 1u);
                std::string after = before;
                // The stage is stored as a character, so '2' becomes '3'. The bound of '6' below
                // keeps it a single digit and the text at its length.
                after[static_cast<size_t>(car)] = static_cast<char>(c + 1);
                EXPECT_EQ(w[0].cars, after);
                EXPECT_EQ(w[0].money, std::to_string(1000000 - CarTuning::offerAt(car, c - '0')->price));
                EXPECT_LE(after[static_cast<size_t>(car)], '6');
            } else {
                EXPECT_TRUE(w.empty()) << "no free stage";
                EXPECT_EQ(panel->buyButton()->alpha(), 0.5);
                EXPECT_EQ(onDisk().cars, before);
            }
            EXPECT_EQ(SaveCarGame::haveCars().size(), before.size());
            // Each pass adds a new panel at the same place. Without this the old ones would stay
            // on the stage under the next click.
            panel->removeFromParent();
        }
}

TEST_F(Shop, PanelBeforeAnyShopOpenedSellsCar1sFirstUpgrade) {
    // The unset car text is the starting cars: car 1 at stage 1, its engine for 300.
    auto panel = stage().addChild(std::make_shared<CarTuning>(1));
    EXPECT_EQ(panel->infoText()->text(),
              "Текущий уровень автомобиля: 1\nМожно улучшить двигаетель автомобиля.\nЦена: 300");
    EXPECT_EQ(panel->buyButton()->alpha(), 1);
    EXPECT_TRUE(shop_test::takeWrites().empty()) << "reading the unset text writes nothing";
    // The unset text is only read as the starting cars; it is not replaced until something is
    // sold.
    EXPECT_EQ(SaveCarGame::haveCars(), "N");
    click(PANEL_BUY_X, PANEL_BUY_Y);
    const auto w = shop_test::takeWrites();
    ASSERT_EQ(w.size(), 1u);
    // The first sale writes out the whole text of 41 characters, not just the changed digit. The
    // purse goes from 1500 to 1200.
    EXPECT_EQ(w[0].cars, "02" + std::string(39, '0'));
    EXPECT_EQ(w[0].money, "1200");
    panel->removeFromParent();

    // A car the player cannot own yet: nothing for sale.
    SaveCarGame::haveCars(SaveCarGame::NOT_SET);
    shop_test::takeWrites();
    // In the starting cars car 2 has '0', so it has no stage to upgrade from.
    panel = stage().addChild(std::make_shared<CarTuning>(2));
    EXPECT_EQ(panel->buyButton()->alpha(), 0.5);
    click(PANEL_BUY_X, PANEL_BUY_Y);
    EXPECT_TRUE(shop_test::takeWrites().empty());
    EXPECT_EQ(SaveCarGame::haveCars(), "N");
    panel->removeFromParent();
}

TEST_F(Shop, PanelOnAShortCarTextSellsNothing) {
    // A text ending before the car's position.
    given(100000, "0111");
    auto panel = stage().addChild(std::make_shared<CarTuning>(9));
    EXPECT_EQ(panel->infoText()->text(), "Текущий уровень автомобиля: ");
    click(PANEL_BUY_X, PANEL_BUY_Y);
    EXPECT_TRUE(shop_test::takeWrites().empty());
    EXPECT_EQ(SaveCarGame::haveCars(), "0111");
    panel->removeFromParent();

    // No such car.
    panel = stage().addChild(std::make_shared<CarTuning>(25));
    EXPECT_EQ(panel->infoText()->text(), "\nНикаких улучшений пока не предусморено");
    EXPECT_EQ(panel->buyButton()->alpha(), 0.5);
}

TEST_F(Shop, ACarBoughtOnAFullDiskIsOwnedAtOnceAndSavedWholeAtTheRetry) {
    testing_support::TinyDisk disk(dataDir);
    // The save is started over once the small disk is in place, so the test begins from a fresh,
    // unset state.
    SaveCarGame::resetForTests();
    SaveCarGame::init();
    openShop();
    // Taken while there is still room: opening the shop has just written the default text, which
    // is what the file must still hold after the failed purchase.
    const SavedFile before = onDisk();
    ASSERT_EQ(before.cars, SaveCarGame::DEFAULT_CARS);
    disk.fill();
    click(carX(2), carY(2));
    click(BUY_X, BUY_Y);  // car 2 for the whole purse
    EXPECT_EQ(shop->ownershipMark(2)->pictureName(), "GalImg");
    EXPECT_EQ(shop->moneyLine()->text(), "Количество денег: 0");
    EXPECT_EQ(onDisk().cars, before.cars);
    EXPECT_EQ(onDisk().money, before.money) << "neither half of the purchase is on disk";

    disk.freeSpace();
    advanceMs(SaveCarGame::RETRY_MS + 20);
    SaveCarGame::flush();
    EXPECT_EQ(onDisk().cars, carsWith(2, '1'));
    EXPECT_EQ(onDisk().money, "0");
    // The retry has cleared the debt, so the values in memory and on disk agree again.
    EXPECT_FALSE(SaveCarGame::unsaved());
}

TEST_F(Shop, ShopReadsNothingPastTheEndOfTheCarText) {
    given(100000, "011");  // a broken, short text: cars 3 and on have no digit
    openShop();
    EXPECT_EQ(shop->ownershipMark(2)->pictureName(), "GalImg");
    EXPECT_EQ(shop->ownershipMark(3)->pictureName(), "Coin2Img");
    click(carX(15), carY(15));
    EXPECT_EQ(shop->buyButton()->x(), BUY_X) << "for sale";
    click(BUY_X, BUY_Y);
    // No rewrite at all means the purse was not charged either.
    EXPECT_TRUE(shop_test::takeWrites().empty()) << "no position to write the car to";
    EXPECT_EQ(SaveCarGame::haveCars(), "011");
    EXPECT_EQ(shop->getCarNum(), 1);
}

TEST_F(Shop, DragInTheTopBandScrollsOnlyTheCarRows) {
    openShop();
    const double menuX = shop->menuButton()->x();
    // y 150 lies between the two rows of buttons (64 to 134 and 175 to 245), so the press starts a
    // drag without picking a car.
    input().pointerDown(1, 500, 150);
    input().pointerMove(1, 450, 150);  // 50 to the left since the press
    advanceMs(1100);
    // The rows move once in each wait, by the pointer's distance from the press point: 90 - 50 =
    // 40.
    EXPECT_DOUBLE_EQ(shop->carButton(1)->x(), 40);
    EXPECT_DOUBLE_EQ(shop->carButton(13)->x(), 40);
    EXPECT_DOUBLE_EQ(shop->ownershipMark(1)->x(), 100);
    input().pointerMove(1, 440, 150);  // the whole drag again: 60 more
    advanceMs(1100);
    EXPECT_DOUBLE_EQ(shop->carButton(1)->x(), -20);
    input().pointerMove(1, 440, 300);  // below the band: nothing
    advanceMs(1100);
    EXPECT_DOUBLE_EQ(shop->carButton(1)->x(), -20);
    input().pointerUp(1, 440, 300);
    EXPECT_EQ(shop->menuButton()->x(), menuX);

    // Car 11 left of 400 and car 1 right of 200: car 1's push back wins.
    shop->carButton(1)->setX(250);
    shop->carButton(11)->setX(350);
    input().pointerDown(1, 300, 100);
    input().pointerMove(1, 310, 100);
    advanceMs(1100);
    EXPECT_DOUBLE_EQ(shop->carButton(1)->x(), 250 + 10 - 250);
    EXPECT_DOUBLE_EQ(shop->carButton(11)->x(), 350 + 10 - 250);
    input().pointerUp(1, 310, 100);
}
