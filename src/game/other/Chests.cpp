#include "other/Chests.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "Data/SaveCarGame.h"
#include "platform/display/TextField.h"
#include "platform/sound/Sound.h"
#include "platform/tween/Tween.h"

namespace {

struct ChestKind {
    const char* picture;
    double scale;
    double trimW, trimH;  // body = picture size less these
    double gravMass;
    double breakSum;      // breaks when the sum exceeds it
    double knock;         // a reading above it knocks
};

const ChestKind KINDS[] = {
    {"Chest1Img", 0.8, 8, 4, 2, 16000, 5000},
    {"Chest1Img", 1.0, 10, 5, 3, 64000, 5000},
    {"Chest3Img", 1.0, 18, 8, 12, 320000, 2500},
};

// Readings of an unknown kind only knock.
constexpr double PLAIN_KNOCK = 5000;

const ChestKind* kindOf(int n) { return n >= 1 && n <= 3 ? &KINDS[n - 1] : nullptr; }

// A frame handler that owns itself until it reports it is done.
struct SelfRun {
    pf::Subscription sub;
};

void runEveryFrame(std::function<bool()> step) {
    auto run = std::make_shared<SelfRun>();
    pf::Sprite ticker;  // frame handlers do not need their object to stay alive
    run->sub = ticker.addEventListener(pf::EventType::EnterFrame, [run, step = std::move(step)](pf::Event&) {
        if (step()) run->sub.cancel();  // the registry drops the handler, and with it `run`
    });
}

}  // namespace

Chests::Chests(int numCh) : _numCh(numCh) {
    if (const ChestKind* k = kindOf(numCh)) {
        _chestImg = std::make_shared<pf::Bitmap>(k->picture);
        _chestImg->setScale(k->scale);
        _chWidth = _chestImg->width() - k->trimW;
        _chHeight = _chestImg->height() - k->trimH;
        _chGravMass = k->gravMass;
    }
}

int Chests::setChestMov(double crush) {
    // A broken reading would poison the sum for good.
    if (!std::isfinite(crush)) return 0;
    _chDamage += crush;
    const ChestKind* k = kindOf(_numCh);
    if (k && _chDamage > k->breakSum) {
        pf::sound::play("SoundCoin2");
        return BROKEN;
    }
    if (crush > (k ? k->knock : PLAIN_KNOCK)) {
        pf::sound::play("SoundStuk");
        return KNOCKED;
    }
    return 0;
}

std::shared_ptr<pf::Sprite> Chests::getCoins(int kind) {
    const char* picture = "Coin1Img";
    double alpha = 1;
    int value = 0;
    switch (kind) {
        case 1: value = 10; break;
        case 2: picture = "Coin3Img"; alpha = 0.8; value = 100; break;
        case 3: picture = "Coin3_3Img"; alpha = 0.8; value = 300; break;
        default: break;
    }
    auto coin = std::make_shared<pf::Sprite>();
    coin->name = "coin";
    coin->addChild(std::make_shared<pf::Bitmap>(picture));
    auto label = coin->addChild(std::make_shared<pf::TextField>(80, 26));
    label->setFormat(pf::TextFormat{.font = "Arial", .size = 20, .color = 0xFCFF29});
    label->setText("+" + std::to_string(value));
    label->setPosition(-28, -40);
    label->mouseEnabled = false;
    coin->mouseChildren = false;
    coin->mouseEnabled = false;
    coin->setAlpha(alpha);

    // Paid now, whatever becomes of the picture.
    SaveCarGame::addMoney(value);
    return coin;
}

bool Chests::coinEFHandler(pf::DisplayObject& coin, const pf::DisplayObject& carcase) {
    if (coin.x() > carcase.x()) {
        coin.setX(coin.x() - 8);
    } else {
        coin.setX(coin.x() + 2);
        coin.setAlpha(coin.alpha() - 0.06);
    }
    coin.setY(coin.y() > carcase.y() ? coin.y() - 1 : coin.y() + 2);
    if (coin.alpha() < 0.08) {
        pf::sound::play("SoundCoin1");
        return true;
    }
    return false;
}

void Chests::startCoinFlight(const std::shared_ptr<pf::DisplayObject>& coin,
                             const std::shared_ptr<pf::DisplayObject>& carcase) {
    if (!coin || !carcase) return;
    std::weak_ptr<pf::DisplayObject> weakCoin = coin, weakCar = carcase;
    runEveryFrame([weakCoin, weakCar] {
        auto c = weakCoin.lock();
        auto car = weakCar.lock();
        if (!c || !c->parent()) return true;  // the level cleared it already
        if (!car || !car->parent()) {
            c->removeFromParent();  // its car is gone (restart, menu): nothing to fly to
            return true;
        }
        if (!coinEFHandler(*c, *car)) return false;
        // A faded coin is of no use: it leaves the world rather than piling up in it.
        c->removeFromParent();
        return true;
    });
}

bool Chests::bDesEFHandler(pf::DisplayObject& burst) {
    burst.setAlpha(burst.alpha() - 0.05);
    if (burst.alpha() < 0.08) {
        burst.setAlpha(0);
        return true;
    }
    return false;
}

void Chests::startBurstFade(const std::shared_ptr<pf::DisplayObject>& burst) {
    if (!burst) return;
    std::weak_ptr<pf::DisplayObject> weak = burst;
    runEveryFrame([weak] {
        auto b = weak.lock();
        if (!b || !b->parent()) return true;
        if (!bDesEFHandler(*b)) return false;
        pf::tween::killTweensOf(b.get());  // nothing animates a picture that is gone
        b->removeFromParent();
        return true;
    });
}
