#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Buttons.h"
#include "levels/CarRig.h"
#include "other/Chests.h"
#include "other/NewLevelsInfo.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObject.h"
#include "platform/physics/Material.h"
#include "platform/physics/Space.h"
#include "platform/time/Timer.h"

// The car of a level on the endless template: started low on the road, driven on the 80 ms
// tick, worn down by hits; the driver figure dies of a hard crush or a fall but stays on the car.
inline const CarRigParams ENDLESS_CAR{
    .startY = 450 / 1.4,
    .driverStartX = 180,
    .driverStartY = 450 / 1.4 - 80,
    .driverBoxDivisor = 1.2,
    .driveLaw = drive::TIMER_LAW,
    .damage = damage::DamageParams{.driverCrush = 180000, .fallLine = 450 - 74, .jointRelease = false},
    .showTuningButton = false};

// The template's car with its wheels' own grip (less on slippery courses).
inline CarRigParams endlessCar(double wheelFrictionBase) {
    CarRigParams c = ENDLESS_CAR;
    c.wheelFrictionBase = wheelFrictionBase;
    return c;
}

// A chest held ahead of the car: the crush that counts as a knock, and where it is put back
// once the car has left it behind.
struct ChestRules {
    double threshold = 100;  // crush readings above it go to setChestMov
    double behind = 800;     // a chest this far left of the carcase picture...
    double lead = 2100;      // ...is put this far right of it,
    double y = 320;          // at this height, standing still
    int breakCoin = 2;       // the coin kind a broken chest pays
    double pictureDy = 0;    // the chest picture is drawn this far below its body
};

enum class EndlessGround {
    Leapfrog,  // two slabs moved ahead of the car, with the start barrier behind them
    None,      // the level makes its own course (photo blocks)
};

// What tells one level on the endless template from another. The defaults are endless level 1's;
// each level states only what differs.
struct EndlessParams {
    int hudLevel = Buttons::FREE_LEVEL;   // argument of Buttons
    bool runHud = true;                   // distance, record, health bar and distance money
    int recordSlot = 1;
    double moneyCoef = 0.1;
    std::string backdrop = "NewL1__Background0";
    std::string strip1 = "NewL1__Background1";  // empty: no strips
    std::string strip2 = "NewL1__Background2";
    double stripY = 100;
    double stripSpacing = 2251;            // strip 2's offset at every set-up
    double stripLeap = 4502;               // added to a strip's offset when it leaps
    double stripTrigger = 3000;            // carcase picture x past a strip's x that makes it leap
    double parallaxAnchor = 420, parallaxFactor = 0.94;
    EndlessGround ground = EndlessGround::Leapfrog;
    std::string groundPicture = "NewL1__Land";
    double groundBrightness = 1;           // colour-matrix brightness of the ground pictures
    pf::phys::Material groundMaterial = pf::phys::Material::defaults();
    double barrierW = 2, barrierH = 450;   // start barrier box from the body's origin...
    double barrierY = 0;                   // ...its top this far below it
    CarRigParams car = ENDLESS_CAR;
    ChestRules chest;
    bool waves = true;                     // createObjekts again every 50 slow ticks
    std::optional<double> finishLineX;     // tested on the slow tick against the front wheel picture
    // Whether Restart under the result panel starts a new attempt (the photo level's can; an
    // ordinary level's result panel leads only back to the menu).
    bool restartAfterFinish = true;
    std::optional<double> cameraY;         // stage y the car picture is held at; none: no vertical follow
    double closeAlpha = 0;                 // the close signal set on the way back to the menu
    bool leaveOnReturn = true;             // false: the owner takes the level off (photo level)
};

// The endless-level template: a fixed backdrop, two parallax strips, ground slabs that leapfrog
// ahead of the car behind a moving start barrier, the car on the 80 ms drive tick, a 250 ms slow
// tick for distance, recycling and waves, pause, a run HUD per attempt, the damage model, and
// no finish unless the level has one. Levels add their course, objects and rules through the
// hooks below.
//
// Layers, bottom to top: backdrop, world, the level HUD, the attempt's run HUD, the car's option
// buttons and wreck fire. Both ticks keep counting across restarts and pauses.
class EndlessTemplate : public pf::Sprite {
public:
    static constexpr int HEIGHT = 450;
    static constexpr double DRIVE_TICK_MS = 80;
    static constexpr double SLOW_TICK_MS = 250;
    static constexpr double SLAB_W = 1600;
    static constexpr double SLAB_H = 80;
    static constexpr double SLAB_TRIGGER = 2000;  // a slab leaps once the car is this far past its picture
    static constexpr int DISTANCE_EVERY = 4;      // slow ticks between distance reports
    static constexpr int WAVE_EVERY = 50;         // slow ticks between waves
    // Remains left this far behind the car lie behind the start barrier, out of sight for good.
    static constexpr double REMAINS_BEHIND = 3000;

    ~EndlessTemplate() override;

    // Builds one attempt; does nothing once the level has returned to the menu.
    void setUp();

    // What tests and tools look at.
    const EndlessParams& params() const { return _params; }
    int numAvto() const { return _numAvto; }
    const std::shared_ptr<pf::Sprite>& world() const { return _containerWorld; }
    const std::shared_ptr<Buttons>& buttons() const { return _buttons; }
    const std::shared_ptr<NewLevelsInfo>& levelInfo() const { return _levelInfo; }
    const pf::phys::SpacePtr& space() const { return _space; }
    CarRig* car() const { return _car.get(); }
    const std::vector<pf::phys::BodyPtr>& massBody() const { return _massBody; }
    const std::vector<pf::DisplayObjectPtr>& massImg() const { return _massImg; }
    const pf::phys::BodyPtr& ground1() const { return _ground1; }
    const pf::phys::BodyPtr& ground2() const { return _ground2; }
    const pf::BitmapPtr& land1Img() const { return _land1Img; }
    const pf::BitmapPtr& land2Img() const { return _land2Img; }
    const pf::phys::BodyPtr& startBarrier() const { return _startBarrier; }
    const pf::BitmapPtr& barrierImg() const { return _barier; }
    const pf::BitmapPtr& strip1Img() const { return _back1Img; }
    const pf::BitmapPtr& strip2Img() const { return _back2Img; }
    double b1X() const { return _b1X; }
    double b2X() const { return _b2X; }
    const std::shared_ptr<Chests>& chests() const { return _chests; }
    const pf::phys::BodyPtr& chestBody() const { return _chest; }
    const pf::BitmapPtr& chestImg() const { return _chestImg; }
    bool paused() const { return _pause; }
    bool finishedAttempt() const { return _finishDone; }
    const pf::Timer* driveTick() const { return _timer.get(); }
    const pf::Timer* slowTick() const { return _timerSl.get(); }
    // The carcase picture's x as the last frame left it (0 without a car).
    double carX() const;

protected:
    EndlessTemplate(int carNumber, EndlessParams params);

    // The constructor's work; call it at the end of the level class's constructor.
    void build();

    // ---- hooks, in the order the template calls them ----
    // setUp: the level's own counters, before the course is built.
    virtual void resetAttempt() {}
    // createWalls: pictures under the strips, then over them (the level's decorations), then
    // after the start barrier (road pieces, or the whole course where the level has no ground).
    virtual void createBehindStrips() {}
    virtual void createDecorations() {}
    virtual void createRoadPieces() {}
    // build: layers under the world, after the backdrop picture (none where backdrop is empty).
    virtual void createBackdrop() {}
    // After the ground pictures, before the car: a course over the road.
    virtual void createCourse() {}
    // createAuto: after the car and the run HUD's numbers.
    virtual void afterCreateAuto() {}
    // At set-up and at every wave: whatever of the level's objects is missing, and its wave.
    virtual void createObjekts() {}
    // Whether the pictures follow their bodies this frame (refreshImg with refreshOwnImg).
    virtual bool picturesFollow() const { return true; }
    // refreshImg: the level's own pictures that follow bodies.
    virtual void refreshOwnImg() {}
    // Drive tick: before the law, between its pedal half and the rest (pick-ups), and after it.
    virtual void tickBeforeLaw() {}
    virtual void tickPickups() {}
    // Reads crush measures: runs at most once per physics step. Default: the box hook.
    virtual void obstacleTests() {
        if (!_massBody.empty()) refreshBox();
    }
    // Slow tick: before the recycling; the level's own recycling (last step of moveObj); after
    // the wave; last (zones).
    virtual void slowBeforeRecycle() {}
    virtual void recycle() {}
    virtual void slowAfterWave() {}
    virtual void slowLast() {}
    // Frame: after the camera and strips (further strips), and after the polls (end tests).
    virtual void frameStrips(double carX) {}
    virtual void frameAfter() {}
    // The chest hook has put the chest back ahead of the car.
    virtual void chestReturned() {}
    // Whether the damage model runs this frame.
    virtual bool damageGateOpen() const { return !_massBody.empty(); }
    // deleteImages: drop the level's own objects that createObjekts makes again.
    virtual void dropOwn() {}

    // ---- helpers ----
    template <class T> std::shared_ptr<T> worldAdd(std::shared_ptr<T> obj) {
        _containerWorld->addChild(obj);
        return obj;
    }
    pf::BitmapPtr worldPicture(const std::string& name) { return worldAdd(std::make_shared<pf::Bitmap>(name)); }
    // A loose object drawn by index: into the space, the world and the parallel lists.
    void addLoose(const pf::phys::BodyPtr& body, const pf::DisplayObjectPtr& img);
    // A chest of kind 1 whose body starts at (x, y); its picture goes into the world first.
    void makeChest(double x, double y);
    // A chest of any kind drawn w x h (by its own picture, or by `picture`), its body a box of
    // that size with the given mass and gravity mass.
    void makeChest(int kind, double x, double y, double w, double h, double mass, double gravMass,
                   const std::string& picture = "");
    // The box row of wave b: b - 1 boxes of side int(40 + 3 b + 14 r), 90 apart, the first
    // 2410 ahead of the carcase picture.
    void boxRow(int b, double gravMass, double mass);
    // The box hook: a hard hit breaks a box, a lighter one throws it ahead.
    void refreshBox();
    // A picture that fades out where something broke and then leaves the world.
    pf::BitmapPtr burst(const std::string& picture, double x, double y, double rotation);
    // A picture that stays where it fell until the car is far past it.
    void remains(const pf::DisplayObjectPtr& img);
    // Restarts the attempt (the Restart button, the R key, or the level's own reason).
    void restartLevel();
    int slowCount() const { return _timerSl ? _timerSl->currentCount() : 0; }
    Buttons* hud() const { return _buttons.get(); }

    std::shared_ptr<Chests> _chests;
    pf::phys::BodyPtr _chest;
    pf::BitmapPtr _chestImg;

private:
    void createWalls();
    void createLeapfrog();
    void createAuto();
    void refreshImg();
    void refreshChest();
    void refreshCarDamage();
    void moveObj();
    void cullRemains();
    void deleteImages();
    void returnMenu();
    void enterFrameHandler();
    void timerHandler();
    void timerSlHandler();
    void finishLineTest();

    EndlessParams _params;
    int _numAvto;
    pf::BitmapPtr _backdrop;
    std::shared_ptr<pf::Sprite> _containerWorld;
    pf::BitmapPtr _back1Img, _back2Img;
    double _b1X = 0, _b2X = 0;
    pf::phys::SpacePtr _space;
    std::shared_ptr<Buttons> _buttons;
    std::shared_ptr<NewLevelsInfo> _levelInfo;
    std::unique_ptr<CarRig> _car;
    pf::phys::BodyPtr _ground1, _ground2, _startBarrier;
    pf::BitmapPtr _land1Img, _land2Img, _barier;
    std::vector<pf::phys::BodyPtr> _massBody;
    std::vector<pf::DisplayObjectPtr> _massImg;
    std::vector<std::weak_ptr<pf::DisplayObject>> _remains;
    bool _pause = false;
    bool _finishDone = false;
    long long _obstacleStep = -1;  // physics step whose crush readings the obstacle tests read
    long long _chestStep = -1;
    std::unique_ptr<pf::Timer> _timer, _timerSl;
    pf::Subscription _frameSub;
};
