// Pictures of the shop, the tuning panel and the car previews, checked by their pixels.
// Set DROVETTA_SHOTS to a folder to keep the screenshots.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "Avto.h"
#include "Data/SaveCarGame.h"
#include "other/CarTuning.h"
#include "other/MenuCars.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Graphics.h"
#include "platform/display/Stage.h"
#include "support/SavedGame.h"

namespace {

constexpr std::uint32_t BACKDROP = 0xFF00FF;

struct Shot {
    SDL_Surface* s = nullptr;
    ~Shot() {
        if (s) SDL_FreeSurface(s);
    }
    std::uint32_t rgb(int x, int y) const {
        std::uint8_t r, g, b;
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
        std::uint32_t px = *reinterpret_cast<const std::uint32_t*>(row + x * 4);
        SDL_GetRGB(px, s->format, &r, &g, &b);
        return (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
    }
    // Far from the magenta backdrop.
    bool ink(int x, int y) const {
        if (x < 0 || y < 0 || x >= s->w || y >= s->h) return false;
        const std::uint32_t c = rgb(x, y);
        const int r = c >> 16, g = (c >> 8) & 0xFF, b = c & 0xFF;
        return std::abs(r - 255) + g + std::abs(b - 255) > 120;
    }
};

class Looks : public testing_support::HeadlessWithSave {
protected:
    std::string shot(const std::string& name, Shot& out) {
        const char* dir = std::getenv("DROVETTA_SHOTS");
        const std::string path = (dir ? std::string(dir) : dataDir.string()) + "/" + name + ".png";
        frames(1);
        EXPECT_TRUE(app->saveScreenshot(path));
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (out.s) SDL_FreeSurface(out.s);
        out.s = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        if (loaded) SDL_FreeSurface(loaded);
        EXPECT_NE(out.s, nullptr) << path;
        return path;
    }
    std::shared_ptr<pf::Sprite> backdrop() {
        auto b = stage().addChild(std::make_shared<pf::Sprite>());
        b->graphics().beginFill(BACKDROP, 1);
        b->graphics().drawRect(0, 0, 800, 450);
        b->graphics().endFill();
        return b;
    }
    // The menu's preview of a car: driver first, then carcase and wheels (wheels first
    // for cars 9 and 10), each scaled 0.8 around (400, 280).
    void preview(Avto& a) {
        auto put = [this](const pf::BitmapPtr& p) {
            p->setX(p->x() * 0.8 + 400);
            p->setY(p->y() * 0.8 + 280);
            p->setScaleX(p->scaleX() * 0.8);
            p->setScaleY(p->scaleY() * 0.8);
            stage().addChild(p);
        };
        if (a.getCarOpt1() && a.getCarOpt1()->alpha() == 1) put(a.getCarOpt1());
        const int n = a.carNumber();
        if (n == 9 || n == 10) {
            put(a.getWheel1Img());
            put(a.getWheel2Img());
            put(a.getCarcaseImg());
        } else {
            put(a.getCarcaseImg());
            put(a.getWheel1Img());
            put(a.getWheel2Img());
        }
    }
    // Bounding box of the ink in a region.
    static void inkBox(const Shot& s, int x0, int y0, int x1, int y1, int& l, int& t, int& r, int& b) {
        l = x1, t = y1, r = x0 - 1, b = y0 - 1;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (s.ink(x, y)) {
                    l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
                }
    }
};

}  // namespace

// Each car part drawn alone, enlarged on a magenta backdrop: a wheel is a disc that fills
// its picture (radius = half the width) around its reference point; a carcase fills its
// picture to every edge.
TEST_F(Looks, WheelsAreFullDiscsAndCarcasesHaveNoPadding) {
    std::set<std::string> wheels, carcases;
    std::string cars = SaveCarGame::DEFAULT_CARS;
    for (int n = 1; n <= 19; ++n)
        for (char d : std::string("0123456")) {
            cars[static_cast<size_t>(n)] = d;
            SaveCarGame::haveCars(cars);
            Avto a(n);
            wheels.insert(a.getWheel1Img()->pictureName());
            wheels.insert(a.getWheel2Img()->pictureName());
            carcases.insert(a.getCarcaseImg()->pictureName());
        }
    for (const auto& name : wheels) {
        SCOPED_TRACE(name);
        auto bd = backdrop();
        auto w = stage().addChild(std::make_shared<pf::Bitmap>(name));
        const double nat = w->width();
        const double scale = 240 / nat;
        w->setScale(scale);
        w->setPosition(400, 225);
        Shot s;
        shot("wheel-" + name, s);
        const double r = nat * scale / 2;
        int l, t, rt, b;
        inkBox(s, 0, 0, 800, 450, l, t, rt, b);
        EXPECT_NEAR((l + rt) / 2.0, 400, 3) << "centred across";
        EXPECT_NEAR((t + b) / 2.0, 225, 3) << "centred down";
        EXPECT_NEAR(rt - l + 1, 2 * r, 6) << "fills its width";
        EXPECT_NEAR(b - t + 1, 2 * r, 6);
        // Round: along every direction the outermost ink sits at the radius.
        for (int k = 0; k < 16; ++k) {
            const double ang = k * M_PI / 8;
            double edge = 0;
            for (double q = 0; q < r + 8; q += 0.5)
                if (s.ink(static_cast<int>(std::lround(400 + q * std::cos(ang))),
                          static_cast<int>(std::lround(225 + q * std::sin(ang)))))
                    edge = q;
            EXPECT_NEAR(edge, r, 0.04 * r) << "direction " << k;
        }
        stage().removeChildren();
    }
    for (const auto& name : carcases) {
        SCOPED_TRACE(name);
        backdrop();
        auto c = stage().addChild(std::make_shared<pf::Bitmap>(name));
        const double w = c->width(), h = c->height();
        const double scale = std::min(500 / w, 300 / h);
        c->setScale(scale);
        // Top-left corner on a whole pixel: the renderer snaps a picture's place to pixels, and
        // a fraction lost there would read as padding.
        const double x0 = std::round(400 - w * scale / 2), y0 = std::round(225 - h * scale / 2);
        c->setPosition(x0 + w * scale / 2, y0 + h * scale / 2);
        Shot s;
        shot("carcase-" + name, s);
        int l, t, r, b;
        inkBox(s, 0, 0, 800, 450, l, t, r, b);
        // Clear space per side in picture units. The bodies are sized from the pictures, so a
        // gap shows as the car floating; less than a unit (the last, part-covered pixel) passes.
        const double padL = (l - x0) / scale, padR = (x0 + w * scale - (r + 1)) / scale;
        const double padT = (t - y0) / scale, padB = (y0 + h * scale - (b + 1)) / scale;
        EXPECT_LE(std::abs(padL), 1.0) << "left";
        EXPECT_LE(std::abs(padR), 1.0) << "right";
        EXPECT_LE(std::abs(padT), 1.0) << "top";
        EXPECT_LE(std::abs(padB), 1.0) << "bottom";
        stage().removeChildren();
    }
}

TEST_F(Looks, CarPreviewsStandOnTheirWheels) {
    std::string cars = SaveCarGame::DEFAULT_CARS;
    for (int n = 1; n <= 19; ++n) {
        SCOPED_TRACE("car " + std::to_string(n));
        for (char d : {'1', char('0' + CarTuning::finalStage(n))}) {
            cars[static_cast<size_t>(n)] = d;
            SaveCarGame::haveCars(cars);
            backdrop();
            Avto a(n);
            preview(a);
            Shot s;
            shot("preview-" + std::to_string(n) + "-" + d, s);
            // The lowest ink is a wheel's bottom: the carcase does not hang below them.
            int l, t, r, b;
            inkBox(s, 0, 0, 800, 450, l, t, r, b);
            const auto bottom = [](const pf::BitmapPtr& w) { return w->y() + w->width() / 2; };
            EXPECT_NEAR(b + 1, std::max(bottom(a.getWheel1Img()), bottom(a.getWheel2Img())), 3);
            EXPECT_GT(r - l, 60) << "a car, not a speck";
            stage().removeChildren();
        }
    }
}

TEST_F(Looks, ShopAndPanelScreens) {
    SaveCarGame::moneyGame(4000);
    SaveCarGame::haveCars(std::string("01010") + std::string(36, '0'));
    auto shop = stage().addChild(std::make_shared<MenuCars>(1));
    frames(1);
    click(290, 99);  // car 2, for sale and affordable
    Shot a;
    shot("shop-car2", a);
    click(570, 99);  // car 4, too dear
    Shot b;
    shot("shop-car4", b);
    // The red price shows red ink in the price line.
    bool red = false;
    for (int y = 290; y < 330 && !red; ++y)
        for (int x = 340; x < 490 && !red; ++x) {
            const std::uint32_t c = b.rgb(x, y);
            red = (c >> 16) > 140 && ((c >> 8) & 0xFF) < 60 && (c & 0xFF) < 60;
        }
    EXPECT_TRUE(red);
    click(430, 99);  // car 3 is owned
    click(400, 320);
    ASSERT_NE(shop->tuningPanel(), nullptr);
    Shot c;
    shot("panel-car3", c);
}
