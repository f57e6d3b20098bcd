#pragma once

// The banner advert for the whole game. Static members only: the main menu calls init() at
// start-up, the screens that show adverts call showB()/hideB(). While the banner is meant to be
// hidden it is hidden again every 2 s, in case the ad network brought it back.
class Reklama {
public:
    Reklama() = delete;

    static void init();
    static void showB();
    static void hideB();
    static bool isShowB();

    // Variant 2 (top centre) is the one in use.
    static unsigned int variant();
    // The ad unit of a variant: the network prefix, a 16-digit publisher, "/", a 10-digit unit.
    static const char* unitIdOf(unsigned int variant);

    static constexpr double REHIDE_MS = 2000;

private:
    static void timer1Handler();
};
