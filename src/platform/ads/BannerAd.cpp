/*
 * Keeps one banner picture for the whole process, made at the first show, and moves it on and off
 * the current stage's overlay. Hiding only detaches it, so the next show reuses it until a reset
 * drops it.
 */
#include "platform/ads/BannerAd.h"

#include <cstdlib>
#include <memory>

#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"

namespace pf::ads {

namespace {
// Default ad unit of the house banner; DROVETTA_AD_UNIT overrides it.
constexpr const char* DEFAULT_UNIT = "drovetta-house-banner";
std::string gUnit;
int gShows = 0;
std::shared_ptr<Bitmap>& banner() {
    static std::shared_ptr<Bitmap> b;
    return b;
}
}  // namespace

bool isSupported() { return true; }
void setUnitId(const std::string& id) { gUnit = id; }
std::string unitId() { return gUnit; }
std::string configuredUnitId() {
    if (const char* e = std::getenv("DROVETTA_AD_UNIT"); e && *e) return e;
    return DEFAULT_UNIT;
}

void showBanner() {
    auto& b = banner();
    if (!b) b = std::make_shared<Bitmap>("ReklamaBanner");
    auto& layer = Stage::current()->overlay();
    // A banner already on this overlay keeps its place; one left on another stage moves over. On
    // the 800-unit stage x is (800 - 320) / 2 = 240.
    if (b->parent() != &layer) {
        b->setX((Stage::WIDTH - BANNER_W) / 2);
        b->setY(0);
        layer.addChild(b);
    }
    b->setVisible(true);
    ++gShows;
}

void hideBanner() {
    if (auto& b = banner()) b->removeFromParent();
}

bool isShown() {
    auto& b = banner();
    return b && b->parent() != nullptr;
}

int showCount() { return gShows; }

void reset() {
    hideBanner();
    banner().reset();
    gShows = 0;
    gUnit.clear();
}

}  // namespace pf::ads
