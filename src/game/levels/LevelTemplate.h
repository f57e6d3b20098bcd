#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Avto.h"
#include "Buttons.h"
#include "levels/BandSound.h"
#include "levels/BoxRule.h"
#include "levels/CarRig.h"
#include "levels/ChestSet.h"
#include "levels/PlankTrack.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObject.h"
#include "platform/physics/PivotJoint.h"
#include "platform/physics/Space.h"
#include "platform/time/Timer.h"

// A layer that moves with the car: coordinate = (carcase picture coordinate - a) * k + b.
struct Parallax {
    double a = 0, k = 0, b = 0;
    double at(double carcase) const { return (carcase - a) * k + b; }
};

// What tells one ordinary level from another: its course size, car set-up, camera, drive law and
// damage model. Each level states only the values that differ from these.
struct LevelParams {
    int hudLevel = 1;                // argument of Buttons
    int width = 3200;                // WIDTH: the flat ground ends at WIDTH - 100
    int finishOffset = 150;          // finish line at WIDTH - finishOffset
    double groundThickness = 80;
    CarRigParams car;
    double parallaxA = 250, parallaxK = 0.95;   // background x = (carcase x - a) * k
    double backgroundY = 0;
    std::optional<Parallax> backgroundParallaxY;  // none: the background's y stays
    double treeK2 = 0, treeB2 = 0;              // tree layer x = carcase x * k2 + b2
    bool verticalCamera = false;
    bool driveTick = false;          // the car's drive law runs on the 80 ms tick, not every frame
    bool hudLast = false;            // the HUD is made after the first attempt
    std::string background;
};

// The level template: world layer, physics space, the car from Avto, props, the level HUD,
// the frame handler, restart, return to the menu and the finish line. A level class supplies
// its parameters and its course through the hooks; the derived constructor calls build().
//
// Layers: the level's own children are the HUD layer: the world first, then the HUD and the
// car's option buttons (and the wreck's fire and smoke). Course, car and props live in the world.
class LevelTemplate : public pf::Sprite {
public:
    static constexpr int HEIGHT = 450;
    static constexpr double DRIVE_TICK_MS = 80;

    ~LevelTemplate() override;

    // Builds one attempt; does nothing once the level has returned to the menu.
    void setUp();

    // What tests and tools look at.
    const LevelParams& params() const { return _params; }
    int numAvto() const { return _numAvto; }
    int finishLineX() const { return _params.width - _params.finishOffset; }
    const std::shared_ptr<pf::Sprite>& world() const { return _containerWorld; }
    const std::shared_ptr<Buttons>& buttons() const { return _buttons; }
    const pf::phys::SpacePtr& space() const { return _space; }
    // The attempt's car; null between an attempt's removal and the next set-up.
    CarRig* car() const { return _car.get(); }
    const AvtoPtr& avto() const;
    const pf::phys::BodyPtr& carcase() const;
    const pf::phys::BodyPtr& wheel1() const;
    const pf::phys::BodyPtr& wheel2() const;
    const pf::phys::BodyPtr& driver() const;
    const pf::BitmapPtr& carcaseImg() const;
    const pf::BitmapPtr& wheel1Img() const;
    const pf::BitmapPtr& wheel2Img() const;
    const pf::BitmapPtr& driverImg() const;
    const std::vector<pf::phys::BodyPtr>& massBody() const { return _massBody; }
    const std::vector<pf::DisplayObjectPtr>& massImg() const { return _massImg; }
    // Loose object i has broken into remains.
    bool looseBroken(std::size_t i) const { return i < _massBroken.size() && _massBroken[i]; }
    const damage::DamageState& damageState() const;
    bool finishedAttempt() const { return _finishDone; }
    bool driveEnded() const { return _car && _car->driveEnded(); }
    const pf::Timer* driveTick() const { return _tick.get(); }
    const std::shared_ptr<pf::DisplayObject>& wreckRenderer() const;

protected:
    LevelTemplate(int carNumber, LevelParams params);

    // The constructor's work; call it at the end of the level class's constructor.
    void build();

    // The level's course: ground, walls, planks, decoration. Use the helpers below, in the
    // order the pictures are to be stacked.
    virtual void createWalls() = 0;
    // The level's loose objects.
    virtual void createObjekts() {}
    // Hooks of the frame, each where the frame handler calls it.
    virtual void refreshBox() {}
    virtual void zoneTests() {}
    virtual void afterFinishTest() {}
    // The level's own work on the drive tick, before the drive law.
    virtual void tickWork() {}
    // Whether the damage hook runs this frame.
    virtual bool damageGateOpen() const { return !_massBody.empty(); }
    // The level's own per-frame rules, after the box and chest hooks and before the drive law.
    virtual void levelRules() {}
    // After the car's damage model ran (also when it counted nothing).
    virtual void afterCarDamage(const damage::Outcome&) {}
    // On return to the menu, before the space is cleared and the pictures go.
    virtual void onReturn() {}

    // A timer of the level: it starts now, keeps its phase and count across restarts and stops
    // on return to the menu.
    pf::Timer& levelTimer(double delayMs, std::function<void()> onTick);

    // Course helpers. Everything they add to the world is taken down by deleteImages.
    void groundBody();
    void groundStrip(const std::string& picture, double stretchToWidth = 0);
    void wallBody();
    void wallPicture();
    void finishMarker(double y = 365);
    // This attempt's plank hills from the level's own course dice; their layer goes into the world.
    const plank::Track& plankTrack(const plank::TrackParams& p);
    // A static plank: box w x h whose top-left corner is (x, y), turned by r about its centre,
    // with a picture w x picH (or picW x picH).
    pf::phys::BodyPtr staticPlank(double x, double y, double w, double r, double picH = 10, double h = 4,
                                  const std::string& picture = "DskImg", double picW = 0);
    // A BarierImg post centred at (x, y).
    pf::BitmapPtr post(double x, double y, double w, double h);
    // Any picture of this attempt in the world.
    template <class T> std::shared_ptr<T> worldAdd(std::shared_ptr<T> obj) {
        _containerWorld->addChild(obj);
        keepAttemptImg(obj);
        return obj;
    }
    pf::BitmapPtr worldPicture(const std::string& name) { return worldAdd(std::make_shared<pf::Bitmap>(name)); }
    // A loose object drawn by index: into the space, the world and the parallel lists.
    void addLoose(const pf::phys::BodyPtr& body, const pf::DisplayObjectPtr& img);
    // The box rule over the loose objects, with this step's readings (once per physics step).
    void runBoxRule(const BoxRule& rule);
    // True once per physics step: the loose objects' readings are new.
    bool newReadings();
    // Loose object i's crush measure of the last step.
    std::function<double(std::size_t)> looseCrush() {
        return [this](std::size_t i) { return i < _massBody.size() && _massBody[i] ? _massBody[i]->crush() : 0.0; };
    }
    // What the box rule and a level's own breakable objects need of the world.
    BoxWorld boxWorld();
    BoxSlots boxSlots() { return {_massBody, _massImg, _massBroken}; }
    // A named prop whose picture follows its body.
    void follow(const pf::phys::BodyPtr& body, const pf::DisplayObjectPtr& img);
    // The tree layer, moved by its parallax; already added to the world by the caller.
    void setTrees(pf::DisplayObjectPtr trees);
    // A layer of this attempt moved each frame with the car, in x and, if given, in y.
    void parallax(const pf::DisplayObjectPtr& layer, Parallax x, std::optional<Parallax> y = {});
    // A chest of this attempt; the chest hook runs every frame until it breaks or the finish.
    ChestSet::Chest& addChest(const ChestRule& rule, double x, double y) { return _chestSet->add(rule, x, y); }
    ChestSet& chestSet() { return *_chestSet; }
    // Knocks and scrapes of this level that repeat while a reading stays in a band.
    BandSound& bandSound() { return _bandSound; }

    pf::DisplayObjectPtr _trees;

public:
    struct ParallaxLayer {
        pf::DisplayObjectPtr layer;
        Parallax x;
        std::optional<Parallax> y;
    };
    const std::vector<ParallaxLayer>& parallaxLayers() const { return _parallax; }
    ChestSet& chests() const { return *_chestSet; }
    const pf::BitmapPtr& background() const { return _backImg; }
    const plank::Track& track() const { return _track; }

protected:

    static double degrees(double radians) { return CarRig::degrees(radians); }
    // A new attempt, as the Restart button starts one but without telling the HUD (its race
    // clock runs on): a level's own rule restarts with it.
    void restartLevel();
    static void placeOn(pf::DisplayObject& img, const pf::phys::Body& body) { CarRig::placeOn(img, body); }

private:
    void keepAttemptImg(const pf::DisplayObjectPtr& obj);
    void refreshImg();
    void deleteImages();
    void returnMenu();
    void enterFrameHandler();
    void timerHandler();
    void finishLineTest();

    LevelParams _params;
    int _numAvto;
    std::shared_ptr<pf::Sprite> _containerWorld;
    pf::BitmapPtr _backImg;
    pf::phys::SpacePtr _space;
    std::shared_ptr<Buttons> _buttons;
    std::unique_ptr<CarRig> _car;
    std::vector<pf::phys::BodyPtr> _massBody;
    std::vector<pf::DisplayObjectPtr> _massImg;
    std::vector<char> _massBroken;
    long long _boxStep = -1;
    std::vector<std::pair<pf::phys::BodyPtr, pf::DisplayObjectPtr>> _props;
    std::vector<pf::DisplayObjectPtr> _attemptImgs;  // world pictures of this attempt
    std::size_t _attemptPruneAt = 256;
    std::vector<std::unique_ptr<pf::Timer>> _levelTimers;
    std::vector<ParallaxLayer> _parallax;            // this attempt's moving layers
    std::unique_ptr<ChestSet> _chestSet;
    std::unique_ptr<plank::CourseRandom> _courseDice;
    plank::Track _track;
    BandSound _bandSound;

    bool _finishDone = false;
    std::unique_ptr<pf::Timer> _tick;
    pf::Subscription _frameSub;
};
