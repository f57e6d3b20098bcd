#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Avto.h"
#include "levels/Damage.h"
#include "levels/DriveLaw.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObject.h"
#include "platform/physics/PivotJoint.h"
#include "platform/physics/Space.h"

class Buttons;

// How a level assembles and drives the car.
struct CarRigParams {
    double startX = 200;             // carcase x; the wheels start wheelSpread either side
    double startY = 450 / 1.4;       // wheels start at this y, the carcase carcaseRise higher
    double carcaseRise = 80;
    double wheelSpread = 50;
    double driverStartX = 180;
    double driverStartY = 450 / 1.4 - 80;
    double driverBoxDivisor = 1.2;   // driver box: picture width / 1.4 by height / this
    double carcaseWidthLess = 10;    // carcase box: picture width less this, by height / 1.2
    double carcaseWidthDivisor = 1;  // ...the picture width divided by this first
    double driverJointFrequency = 6;
    double driverJointDamping = 0.5;
    std::optional<double> wheelJointFrequency;  // none: the engine's default
    double wheelFrictionBase = 2;
    drive::DriveLawParams driveLaw = drive::FRAME_LAW;
    std::optional<damage::DamageParams> damage;  // none: the car takes no damage
    bool showTuningButton = true;    // option 3 goes onto the HUD layer
};

// One attempt's car: the car model, its bodies, joints and pictures, the drive law and the damage
// model with the wreck and the driver's death. Every kind of level owns one per attempt; dropping
// it takes its pictures down (its bodies leave with the level's cleared space).
//
// Pictures: the driver figure and the car go into the world layer, in drawing order; the jump,
// fly/nitro and tuning buttons and the wreck's fire onto the HUD layer.
class CarRig {
public:
    // Frames in which a new car is still pulling itself together in the air: every car's wheels
    // start 50 px either side of the carcase and 80 px under it, wherever its anchors are (car 13's
    // lie 102 px out), so the soft joints yank them out sideways (up to 1.3 times car 13's hit
    // threshold, in frames 3 to 5). That squeeze is no knock.
    static constexpr int ASSEMBLY_FRAMES = 10;

    CarRig(int carNumber, const CarRigParams& params, pf::phys::SpacePtr space, pf::Sprite& world,
           pf::Sprite& hud);
    ~CarRig();
    CarRig(const CarRig&) = delete;
    CarRig& operator=(const CarRig&) = delete;

    // Pictures take their bodies' places.
    void refreshImg();

    // The drive law: steps 1 and 2 (pedal to wheel spin) from the HUD's pedal state, then the HUD
    // speed with the drag, the jump and the flight in the law's order. Levels that test pick-ups
    // between the two halves call them apart.
    void drive(Buttons* hud);
    void driveSpin(Buttons* hud);
    void driveRest(Buttons* hud);

    // The damage model for the last physics step, with its sounds and effects; counts each step's
    // readings once and nothing while the car assembles. Empty outcome without a damage model.
    damage::Outcome refreshDamage();

    // A wreck or a dead driver: gas and brake read as none.
    bool driveEnded() const;

    const CarRigParams& params() const { return _p; }
    // The drive law's gas step from the next run on (speed pick-ups).
    void setGasStep(double a) { _p.driveLaw.gasStep = a; }
    int carNumber() const { return _numAvto; }
    const AvtoPtr& avto() const { return _avto; }
    const pf::phys::BodyPtr& carcase() const { return _carcase; }
    const pf::phys::BodyPtr& wheel1() const { return _wheel1; }
    const pf::phys::BodyPtr& wheel2() const { return _wheel2; }
    const pf::phys::BodyPtr& driver() const { return _driver; }
    const pf::phys::JointPtr& driverJoint() const { return _pivJoint; }
    const pf::BitmapPtr& carcaseImg() const { return _carcaseImg; }
    const pf::BitmapPtr& wheel1Img() const { return _wheel1Img; }
    const pf::BitmapPtr& wheel2Img() const { return _wheel2Img; }
    const pf::BitmapPtr& driverImg() const { return _driverImg; }
    // The driver figure is on the car (option 1 at alpha 1, or 0 where the level hides it).
    bool hasDriver() const;
    const damage::DamageState& damageState() const { return _damage; }
    const std::shared_ptr<pf::DisplayObject>& wreckRenderer() const { return _renderer; }

    static double degrees(double radians);
    static void placeOn(pf::DisplayObject& img, const pf::phys::Body& body);

private:
    void build();
    void showWreck();
    void killDriver();
    void hudAdd(const pf::DisplayObjectPtr& obj);
    void worldAdd(const pf::DisplayObjectPtr& obj);

    CarRigParams _p;
    int _numAvto;
    pf::phys::SpacePtr _space;
    pf::Sprite& _world;
    pf::Sprite& _hud;
    long long _bornStep = 0;
    long long _assessedStep = -1;

    AvtoPtr _avto;
    pf::phys::BodyPtr _carcase, _wheel1, _wheel2, _driver;
    pf::phys::JointPtr _pivJoint;
    pf::BitmapPtr _carcaseImg, _wheel1Img, _wheel2Img, _driverImg;
    std::vector<pf::DisplayObjectPtr> _worldImgs, _hudImgs;
    std::shared_ptr<pf::DisplayObject> _renderer;
    std::shared_ptr<void> _wreckEffects;  // the emitters behind the renderer
    damage::DamageState _damage;
};
