// The main menu's screen as a new player first sees it: places, sizes, texts and fonts.
#include "scenarios/menu_fixture.h"

#include "other/About.h"
#include "platform/display/Bitmap.h"

using menu_testing::MenuTest;

namespace {

// Checks the main menu's opening screen against fixed places, sizes, texts and fonts, then probes
// its bottom strip with hit tests. The helpers compare bounds, fonts and label fit, and each test
// calls startMenu first because the menu and its named children are read from then on. Bounds are
// compared by centre and size with a tolerance of 0.01, whereas text boxes are checked by their
// exact corner and box size. A failed ASSERT in a helper leaves only that helper, so the calling
// test goes on to its next check.
void expectCentre(const pf::DisplayObjectPtr& o, double x, double y, double w, double h) {
    ASSERT_NE(o, nullptr);
    pf::Rect r = o->getBounds(nullptr);
    EXPECT_NEAR(r.x + r.w / 2, x, 0.01) << o->name;
    EXPECT_NEAR(r.y + r.h / 2, y, 0.01) << o->name;
    EXPECT_NEAR(r.w, w, 0.01) << o->name;
    EXPECT_NEAR(r.h, h, 0.01) << o->name;
}

// Shared by the money line and the hint, which must look alike.
void expectMenuFont(const pf::TextField& t) {
    EXPECT_EQ(t.format().font, "Arial");
    EXPECT_EQ(t.format().size, 18);
    EXPECT_TRUE(t.format().bold);
}

// A label's text fits its box, and the box lies inside the button it labels.
void expectLabelFits(const pf::SpritePtr& button, const std::string& text) {
    ASSERT_NE(button, nullptr);
    std::shared_ptr<pf::TextField> label;
    // Finds the label by type, not by position; if a button had several text fields, the last
    // would be the one checked.
    for (auto& c : button->children())
        if (auto t = std::dynamic_pointer_cast<pf::TextField>(c)) label = t;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), text);
    EXPECT_LE(label->textWidth(), label->boxWidth()) << text;
    EXPECT_LE(label->textHeight(), label->boxHeight()) << text;
    // Both boxes are taken with the same getBounds argument, so they can be compared directly.
    // Only the left and right edges are checked.
    pf::Rect box = label->getBounds(nullptr), btn = button->getBounds(nullptr);
    EXPECT_GE(box.x, btn.x - 0.01) << text;
    EXPECT_LE(box.x + box.w, btn.x + btn.w + 0.01) << text;
    // The label must not take the mouse, so that a click on the text goes to the button.
    EXPECT_FALSE(label->mouseEnabled);
}

TEST_F(MenuTest, FirstScreenLayout) {
    startMenu();
    // Child 0 is drawn first, so the background lies under everything else in the menu.
    EXPECT_EQ(menu->getChildAt(0)->name, "background");
    EXPECT_EQ(std::dynamic_pointer_cast<pf::Bitmap>(menu->getChildAt(0))->pictureName(), "Drovetta__Background");
    EXPECT_EQ(menu->getChildAt(0)->x(), 0);
    EXPECT_EQ(menu->getChildAt(0)->y(), 0);

    auto money = child<pf::TextField>("moneyInf");
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->x(), 610);
    EXPECT_EQ(money->y(), 390);
    EXPECT_EQ(money->boxWidth(), 400);
    EXPECT_EQ(money->boxHeight(), 50);
    expectMenuFont(*money);

    auto hint = child<pf::TextField>("carInfo");
    ASSERT_NE(hint, nullptr);
    // The space at the end belongs to the expected text.
    EXPECT_EQ(hint->text(), "Выберите уровень и машину. Нажмите СТАРТ, чтобы начать гонку. ");
    EXPECT_EQ(hint->x(), 80);
    EXPECT_EQ(hint->y(), 45);
    EXPECT_EQ(hint->boxWidth(), 640);
    EXPECT_EQ(hint->boxHeight(), 40);
    expectMenuFont(*hint);
    EXPECT_LE(hint->textWidth(), 640);
    // The hint has to stay on a single line within its 640 px box.
    EXPECT_EQ(hint->lines().size(), 1u);

    expectCentre(child("levelBtn"), 670, 285, 180, 70);
    expectCentre(child("btnCars"), 140, 285, 180, 70);

    for (int n = 1; n <= Drovetta::COUNT_L; ++n) {
        auto b = levelBtn(n);
        ASSERT_NE(b, nullptr) << n;
        // The button itself stays at 0; its place on the screen comes from the art inside it,
        // drawn around x = 150 n.
        EXPECT_EQ(b->x(), 0);
        // The hit area is the 140 x 60 picture at (150 n, 110).
        EXPECT_NE(b->hitTarget(150.0 * n - 69, 110), nullptr);
        // For n = 2 the picture covers x 230..370 and y 80..140, so the point (369, 139) is just
        // inside.
        EXPECT_NE(b->hitTarget(150.0 * n + 69, 139), nullptr);
        // For n = 2 this is x 228, two pixels left of the picture; the next check, at y 142, is
        // two below it.
        EXPECT_EQ(b->hitTarget(150.0 * n - 72, 110), nullptr);
        EXPECT_EQ(b->hitTarget(150.0 * n, 142), nullptr);
    }
    auto face = std::dynamic_pointer_cast<pf::Sprite>(levelBtn(2)->upState);
    ASSERT_NE(face, nullptr);
    auto title = std::dynamic_pointer_cast<pf::TextField>(face->getChildAt(1));
    ASSERT_NE(title, nullptr);
    // The leading spaces and the line break are part of the title string and must match exactly.
    EXPECT_EQ(title->text(), "            Уровень 2:\n      Катание с горки");
    // The button's width, the lines centred (their fit is the text-fit test's).
    EXPECT_EQ(title->x(), 230);
    EXPECT_EQ(title->y(), 90);
    EXPECT_EQ(title->boxWidth(), 140);
    EXPECT_EQ(title->format().align, pf::TextAlign::Center);
    EXPECT_EQ(title->boxHeight(), 40);
    // The padding of the second line differs by title, two spaces here against six for level 2.
    EXPECT_EQ(Drovetta::levelTitle(20), "            Уровень 20:\n  Смертельная битва");

    // Child 0 is the button's picture; measuring it alone keeps the label out of the size.
    expectCentre(child("btnLevels1")->asSprite()->getChildAt(0), 100, 410, 184, 39);
    expectCentre(child("btnLevels2")->asSprite()->getChildAt(0), 300, 410, 184, 39);
    expectCentre(child("btnFotoL")->asSprite()->getChildAt(0), 504, 410, 160, 39);
    // The ordinary levels are the page shown first, so their button wears the pressed picture and
    // the endless levels' button the raised one.
    EXPECT_EQ(std::dynamic_pointer_cast<pf::Bitmap>(child("btnLevels1")->asSprite()->getChildAt(0))->pictureName(),
              "Btn2DownImg");
    EXPECT_EQ(std::dynamic_pointer_cast<pf::Bitmap>(child("btnLevels2")->asSprite()->getChildAt(0))->pictureName(),
              "Btn2UpImg");
    expectLabelFits(std::dynamic_pointer_cast<pf::Sprite>(child("btnLevels1")), "Обычные уровни");
    expectLabelFits(std::dynamic_pointer_cast<pf::Sprite>(child("btnLevels2")), "Бесконечные уровни");
    expectLabelFits(std::dynamic_pointer_cast<pf::Sprite>(child("btnFotoL")), "Уровни из фото");

    auto about = child<About>("about");
    ASSERT_NE(about, nullptr);
    expectCentre(about->getChildAt(0), 740, 18, 110, 30);
}

TEST_F(MenuTest, BottomStripStaysFreeOfTheRestOfTheMenu) {
    startMenu();
    // Nothing but the strip's own parts is hit below y 390.
    for (double x = 10; x < 800; x += 20) {
        // y 420 runs through the strip, and x goes from 10 to 790 in steps of 20, which covers the
        // gaps between the buttons too.
        pf::DisplayObject* t = stage().hitTarget(x, 420);
        ASSERT_NE(t, nullptr);
        // The background counts as part of the strip, since it is what a point between the buttons
        // hits.
        bool strip = t == menu->getChildAt(0).get();
        // A hit may land on a part inside a button, so an object contained in one of these counts
        // as well as the button itself.
        for (const char* n : {"btnLevels1", "btnLevels2", "btnFotoL", "moneyInf"})
            if (auto c = child(n); c && (c.get() == t || (c->asSprite() && c->asSprite()->contains(t)))) strip = true;
        EXPECT_TRUE(strip) << x;
    }
}

}  // namespace
