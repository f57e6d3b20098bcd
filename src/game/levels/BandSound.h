#pragma once

#include <map>
#include <string>

// Sounds that a rule asks for on every frame while a reading stays in a band (a knock, a scrape):
// a sound of a name starts only once the voice this owner last started of it has ended, so held
// contact plays it over and over instead of stacking a new voice on every frame.
class BandSound {
public:
    // Plays the sound unless its last voice is still sounding; true when it started.
    bool play(const std::string& name);

private:
    struct Voice {
        double from = 0, until = 0;
    };
    std::map<std::string, Voice> _voices;
};
