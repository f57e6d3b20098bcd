#pragma once
#include <memory>
#include <string>

namespace pf::sound {

// Opens the audio device; without one every call below still works and stays silent.
void init(bool withDevice);
void shutdown();
bool hasDevice();

// A playing library sound.
class SoundChannel {
public:
    virtual ~SoundChannel() = default;
    virtual void stop() = 0;
    virtual bool playing() const = 0;
    virtual double position() const = 0;  // ms from the sound's start
};

// Plays assets/sounds/<name>.wav from startMs; loops extra times after the first.
std::shared_ptr<SoundChannel> play(const std::string& name, double startMs = 0, int loops = 0, double volume = 1);
double lengthMs(const std::string& name);  // 0 when the sound is missing
int playCount(const std::string& name);    // how many times a sound was played (tests)

// Streamed music, played once. Position and end follow the game clock, so tests can drive them.
namespace music {
void play(const std::string& file);     // "assets/muz3.mp3", from the start
double stop();                          // returns the position it stopped at, in ms
void resume(const std::string& file, double positionMs);
bool playing();
double position();
std::string current();
double lengthMs(const std::string& file);
int startCount();  // how many times music was started (tests)
}  // namespace music

}  // namespace pf::sound
