// The shop opened from the main menu: a new player buys and chooses a car, and the menu's
// car preview shows it once the menu's poll has closed the shop.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Data/SaveCarGame.h"
#include "menu_fixture.h"
#include "other/MenuCars.h"
#include "platform/display/Bitmap.h"
#include "shop_support.h"

namespace {

// Runs the shop as a child of the real menu, so its opening and removal are the menu's doing and
// not the test's.
class ShopFromMenu : public menu_testing::MenuTest {
protected:
    // The test starts the watching itself, after the menu is up; it ends here even if an ASSERT
    // left the test early.
    void TearDown() override {
        shop_test::stopWatching();
        MenuTest::TearDown();
    }
    // Searches only the menu's direct children and gives the first match, or null when the picture
    // is not shown.
    pf::BitmapPtr shown(const std::string& picture) const {
        for (auto& c : menu->children())
            if (auto b = std::dynamic_pointer_cast<pf::Bitmap>(c); b && b->pictureName() == picture) return b;
        return nullptr;
    }
    // Looks afresh on each call, so it turns null once the menu has removed the shop.
    std::shared_ptr<MenuCars> shop() const {
        for (auto& c : menu->children())
            if (auto s = std::dynamic_pointer_cast<MenuCars>(c)) return s;
        return nullptr;
    }
};

}  // namespace

TEST_F(ShopFromMenu, NewPlayerBuysCarTwoAndTheMenuPreviewShowsIt) {
    startMenu();
    // Started after startMenu(), so writes from the menu's own start are not counted.
    shop_test::watchSaveFile((dataDir / "gameSettings.xml").string());
    auto carcase = shown("carcase01_3");
    ASSERT_TRUE(carcase) << "the menu previews car 1";

    click(140, 285);  // the car-choice button
    auto s = shop();
    ASSERT_TRUE(s);
    EXPECT_FALSE(shown("carcase01_3")) << "the preview is taken down under the shop";
    EXPECT_EQ(shop_test::takeWrites().size(), 1u) << "the default car text";

    click(290, 99);  // car 2, 1500: the whole purse
    click(690, 380);
    auto w = shop_test::takeWrites();
    ASSERT_EQ(w.size(), 1u) << "the car and the purse in one rewrite";
    EXPECT_EQ(w[0].cars.substr(0, 3), "011");
    EXPECT_EQ(w[0].money, "0");
    EXPECT_EQ(shop_test::readSaveFile((dataDir / "gameSettings.xml").string()).money, "0");

    click(690, 380);  // choose
    EXPECT_EQ(s->alpha(), 0.4);
    // Long enough for the menu's poll to see the alpha of 0.4 and close the shop.
    advanceMs(750);
    EXPECT_FALSE(shop()) << "the menu's poll removed the shop";
    auto c2 = shown("carcase02");
    ASSERT_TRUE(c2) << "preview of the chosen car";
    EXPECT_DOUBLE_EQ(c2->x(), 400);
    EXPECT_DOUBLE_EQ(c2->y(), 280);
    EXPECT_DOUBLE_EQ(c2->scaleX(), 0.8);
    auto front = shown("wheel02_1");
    ASSERT_TRUE(front);
    // The wheel's offset is scaled with the car: 116 * 0.8 + 400 = 492.8 across and 46 * 0.8 + 280
    // = 316.8 down.
    EXPECT_DOUBLE_EQ(front->x(), 116 * 0.8 + 400);
    EXPECT_DOUBLE_EQ(front->y(), 46 * 0.8 + 280);
    const char* dir = std::getenv("DROVETTA_SHOTS");
    if (dir) app->saveScreenshot(std::string(dir) + "/menu-after-shop.png");
}
