#pragma once

#include <memory>
#include <string>

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObject.h"
#include "platform/time/Timer.h"

// The car model of one car (1 to 19) at its saved tuning stage. It holds the car's
// pictures laid out at their joint anchors and the values a level needs to build the
// car's bodies; it is never shown itself, only its pictures are.
//
// Picture geometry: the carcase is centred at (0, 0); each wheel picture stands at its
// joint anchor (offset of the wheel centre from the carcase centre, x forwards, y down),
// centred, with radius = width() / 2 (after the wheel scale); the driver figure (option 1
// at alpha 1) stands at its anchor. Buttons (jump, fly, nitro, tuning) stand at their HUD
// positions. Read the positions before moving the pictures.
//
// The car option clock (1000 ms, repeating) runs from construction until the car model
// is destroyed; it times the engine sound, the jump cool-down, the flight and the nitro.
class Avto : public pf::Sprite {
public:
    explicit Avto(int carNumber);
    ~Avto() override;

    int carNumber() const { return _nAvto; }

    const pf::BitmapPtr& getCarcaseImg() const { return _car; }
    const pf::BitmapPtr& getWheel1Img() const { return _whl1; }  // front wheel
    const pf::BitmapPtr& getWheel2Img() const { return _whl2; }  // rear wheel

    // Drive increment of the front wheel for 1, of the rear wheel for any other value,
    // plus the nitro extra while nitro burns.
    double getSpeed(int wheel) const;
    // Carcase mass; 0 while flying.
    double getCarMass() const { return _carMass; }
    // Added to the level's wheel friction base.
    double getFrictionWhl() const { return _wheellsFriction; }

    // Plays the engine sound when its replay period has passed; returns its name.
    const std::string& playSoundGaz();

    // Option 1: driver figure (alpha 1) or jump button; option 2: fly or nitro button;
    // option 3: tuning button. Null where the car has none.
    const pf::BitmapPtr& getCarOpt1() const { return _opt1Img; }
    const pf::BitmapPtr& getCarOpt2() const { return _opt2Img; }
    const pf::BitmapPtr& getCarOpt3() const { return _opt3Img; }

    // Pending jump speed (380 after a jump press, else 0); peek false also takes it.
    int getJump(bool peek);
    // true: lights the tuning button and answers whether it was tapped since the last
    // setTun(false); false: dims it, forgets a tap, answers false.
    bool setTun(bool on);

    // Engine sound of this car (a library sound name), its replay period and the
    // engine-sound count (2 per clock tick, 0 right after a play).
    const std::string& soundName() const { return _soundAvto; }
    int maxPlayTime() const { return _maxPlayTime; }
    int soundCount() const { return _soundPlayTime; }

private:
    void onClock();
    void jumpPress();
    void flyPress();
    void nitroPress();
    void tuneClick();

    int _nAvto = 1;
    pf::BitmapPtr _car, _whl1, _whl2;
    double _speedWhl1 = 0, _speedWhl2 = 0;
    double _carMass = 0, _oldCarMass = 0;
    double _wheellsFriction = 0;
    std::string _soundAvto;
    int _soundPlayTime = 0;
    int _maxPlayTime = 0;
    std::unique_ptr<pf::Timer> _clockTimer;

    pf::BitmapPtr _opt1Img, _opt2Img, _opt3Img;
    int _jump = 0, _jumpPause = 0, _flyTime = 0, _nitro = 0;
    bool _openTune = false, _isNitro = false;

    pf::Subscriptions _subs;
};

using AvtoPtr = std::shared_ptr<Avto>;
