#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Avto.h"
#include "Buttons.h"
#include "levels/Damage.h"
#include "levels/DriveLaw.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObject.h"
#include "platform/physics/PivotJoint.h"
#include "platform/physics/Space.h"
#include "platform/time/Timer.h"

// What tells one ordinary level from another: its course size, start, car set-up, camera,
// drive law and damage model. Each level class fills one of these and builds its own course.
struct LevelParams {
    int hudLevel = 1;                // argument of Buttons
    int width = 3200;                // WIDTH: the flat ground ends at WIDTH - 100
    int finishOffset = 150;          // finish line at WIDTH - finishOffset
    double groundThickness = 80;
    double startY = 450 / 1.4;       // wheels start at this y, the carcase 80 higher
    double driverStartX = 200;
    double driverStartY = 450 / 1.4 - 80;
    double driverBoxDivisor = 1.4;   // driver box: picture width / 1.4 by height / this
    double carcaseWidthLess = 10;    // carcase box: picture width less this, by height / 1.2
    double driverJointFrequency = 6;
    double driverJointDamping = 0.5;
    std::optional<double> wheelJointFrequency;  // none: the engine's default
    double wheelFrictionBase = 2;
    double parallaxA = 250, parallaxK = 0.95;   // background x = (carcase x - a) * k
    double treeK2 = 0, treeB2 = 0;              // tree layer x = carcase x * k2 + b2
    bool verticalCamera = false;
    bool timerLaw = false;           // the 80 ms drive tick instead of the frame drive law
    std::optional<damage::DamageParams> damage;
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
    // Frames of an attempt in which the car is still pulling itself together in the air (the yank
    // is over by frame 7 for every car; touching down reads under a tenth of the threshold).
    static constexpr int ASSEMBLY_FRAMES = 10;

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
    const AvtoPtr& avto() const { return _avto; }
    const pf::phys::BodyPtr& carcase() const { return _carcase; }
    const pf::phys::BodyPtr& wheel1() const { return _wheel1; }
    const pf::phys::BodyPtr& wheel2() const { return _wheel2; }
    const pf::phys::BodyPtr& driver() const { return _driver; }
    const pf::BitmapPtr& carcaseImg() const { return _carcaseImg; }
    const pf::BitmapPtr& wheel1Img() const { return _wheel1Img; }
    const pf::BitmapPtr& wheel2Img() const { return _wheel2Img; }
    const pf::BitmapPtr& driverImg() const { return _driverImg; }
    const std::vector<pf::phys::BodyPtr>& massBody() const { return _massBody; }
    const std::vector<pf::DisplayObjectPtr>& massImg() const { return _massImg; }
    const damage::DamageState& damageState() const { return _damage; }
    bool finishedAttempt() const { return _finishDone; }
    bool driveEnded() const;
    const pf::Timer* driveTick() const { return _tick.get(); }
    const std::shared_ptr<pf::DisplayObject>& wreckRenderer() const { return _renderer; }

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

    // Course helpers. Everything they add to the world is taken down by deleteImages.
    void groundBody();
    void groundStrip(const std::string& picture, double stretchToWidth = 0);
    void wallBody();
    void wallPicture();
    void finishMarker();
    // A static plank: box w x 4 whose top-left corner is (x, y), turned by r about its centre,
    // with a DskImg picture w x picH.
    pf::phys::BodyPtr staticPlank(double x, double y, double w, double r, double picH = 10);
    // A BarierImg post centred at (x, y).
    pf::BitmapPtr post(double x, double y, double w, double h);
    // Any picture of this attempt in the world.
    template <class T> std::shared_ptr<T> worldAdd(std::shared_ptr<T> obj) {
        _containerWorld->addChild(obj);
        _attemptImgs.push_back(obj);
        return obj;
    }
    pf::BitmapPtr worldPicture(const std::string& name) { return worldAdd(std::make_shared<pf::Bitmap>(name)); }
    // A loose object drawn by index: into the space, the world and the parallel lists.
    void addLoose(const pf::phys::BodyPtr& body, const pf::DisplayObjectPtr& img);
    // A named prop whose picture follows its body.
    void follow(const pf::phys::BodyPtr& body, const pf::DisplayObjectPtr& img);
    // The tree layer, moved by its parallax; already added to the world by the caller.
    void setTrees(pf::DisplayObjectPtr trees) { _trees = std::move(trees); }

    pf::DisplayObjectPtr _trees;

    static double degrees(double radians);
    static void placeOn(pf::DisplayObject& img, const pf::phys::Body& body);

private:
    void createAuto();
    void refreshImg();
    void refreshCarDamage();
    void deleteImages();
    void restartLevel();
    void returnMenu();
    void enterFrameHandler();
    void timerHandler();
    void runDriveLaw();
    void driveSpeed(const drive::DriveLawParams& p);
    void driveJump();
    void driveFly();
    void finishLineTest();
    void showWreck();
    void killDriver();
    void hudAdd(const pf::DisplayObjectPtr& obj);

    LevelParams _params;
    int _numAvto;
    std::shared_ptr<pf::Sprite> _containerWorld;
    pf::BitmapPtr _backImg;
    pf::phys::SpacePtr _space;
    std::shared_ptr<Buttons> _buttons;
    AvtoPtr _avto;
    pf::phys::BodyPtr _carcase, _wheel1, _wheel2, _driver;
    pf::phys::JointPtr _pivJoint;
    pf::BitmapPtr _carcaseImg, _wheel1Img, _wheel2Img, _driverImg;
    std::vector<pf::phys::BodyPtr> _massBody;
    std::vector<pf::DisplayObjectPtr> _massImg;
    std::vector<std::pair<pf::phys::BodyPtr, pf::DisplayObjectPtr>> _props;

    std::vector<pf::DisplayObjectPtr> _attemptImgs;  // world pictures of this attempt
    std::vector<pf::DisplayObjectPtr> _hudImgs;      // option buttons and the wreck's renderer
    std::shared_ptr<pf::DisplayObject> _renderer;
    std::shared_ptr<void> _wreckEffects;             // the emitters behind the renderer

    damage::DamageState _damage;
    bool _finishDone = false;
    int _attemptFrames = 0;
    std::unique_ptr<pf::Timer> _tick;
    pf::Subscription _frameSub;
};
