#pragma once
#include <string>

namespace pf::ads {

// Stand-in for the phone's banner-advert extension: one banner of 320 x 50 stage units at the
// top centre, over everything, showing the game's own house advert.
constexpr double BANNER_W = 320, BANNER_H = 50;

bool isSupported();
void setUnitId(const std::string& id);
std::string unitId();
// The identifier from DROVETTA_AD_UNIT, or the built-in default.
std::string configuredUnitId();
void showBanner();
void hideBanner();
bool isShown();
int showCount();  // banners shown so far (tests)
void reset();

}  // namespace pf::ads
