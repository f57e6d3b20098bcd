/*
 * Builds a drivable course from a photo and shows the car's progress on a copy of that photo fixed
 * to the stage. The constructor derives the template's parameters and the scale factors, then
 * build() starts the set-up. Blocks from buildBlocks() become static bodies and, when shown,
 * column pictures that frameStrips() hides outside the view. World positions are photo pixels
 * divided by the car size, and the marker multiplies them back to stage pixels. The _started flag,
 * cleared by resetAttempt() and set on a slow tick, gates both picture following and damage.
 */
#include "NewLevels/FotoLevel2.h"

#include <cmath>
#include <limits>

#include "NewLevels/FotoBlocks.h"
#include "platform/physics/Body.h"

using pf::phys::Body;
using pf::phys::BodyType;
using pf::phys::Shape;

namespace {

// The photo level's car: started at the reference point, on the 80 ms tick with the whole
// increment on the brake, worn down by hits; the driver dies only of a crush (there is no
// fall line), and the car pictures take their alpha from the show-blocks option.
CarRigParams fotoCar(int osnX, int osnY) {
    drive::DriveLawParams law = drive::TIMER_LAW;
    law.brakeStep = 1;
    return CarRigParams{
        .startX = static_cast<double>(osnX),
        .startY = osnY + 30.0,
        .carcaseRise = 30,
        .wheelSpread = 50,
        .driverStartX = osnX - 20.0,
        .driverStartY = static_cast<double>(osnY),
        .driverBoxDivisor = 1.2,
        .driveLaw = law,
        .damage = damage::DamageParams{.driverCrush = 180000,
                                       .fallLine = std::numeric_limits<double>::infinity(),
                                       .jointRelease = false},
        .showTuningButton = false};
}

EndlessParams fotoParams(const pf::picker::Photo& photo, double cd) {
    // The start height follows the photo: 1200 pixels high gives 1200 / 5 - 200 = 40, so the car
    // starts at y 70 and its driver at y 40.
    const int osnY = foto_blocks::referenceY(photo.naturalHeight());
    return EndlessParams{.hudLevel = Buttons::FREE_LEVEL,
                         .runHud = true,
                         .recordSlot = 0,
                         .moneyCoef = 0.1,
                         .backdrop = "",
                         .strip1 = "",
                         .strip2 = "",
                         .ground = EndlessGround::None,
                         .car = fotoCar(foto_blocks::REF_X, osnY),
                         .waves = false,
                         .finishLineX = photo.naturalWidth() / cd,
                         .cameraY = FotoLevel2::CAMERA_Y,
                         .closeAlpha = FotoLevel2::CLOSE_ALPHA,
                         .leaveOnReturn = false};
}

}  // namespace

// The base class reads *photo before the pointer is moved, because bases are initialised before
// members. After the move photo is empty, so the later initialisers read _back, which must stay
// declared ahead of them.
FotoLevel2::FotoLevel2(pf::picker::PhotoPtr photo, int carNumber, double carSize, int blockSize, double colorDiff,
                       bool showBlocks)
    : EndlessTemplate(carNumber, fotoParams(*photo, carSize)),
      _back(std::move(photo)),
      _coefDecrease(carSize),
      _razmBlocks(blockSize),
      _colorDiff(colorDiff),
      _visible(showBlocks ? 1 : 0),
      _coefBW(800.0 / _back->naturalWidth() * carSize),
      _coefBH(450.0 / _back->naturalHeight() * carSize),
      _osnX(foto_blocks::REF_X),
      _osnY(foto_blocks::referenceY(_back->naturalHeight())) {
    // Called here and not from a base constructor, where virtual calls would not reach this
    // class's overrides and the members above would not be set yet.
    build();
}

FotoLevel2::~FotoLevel2() = default;

double FotoLevel2::courseEnd() const { return _back->naturalWidth() / _coefDecrease; }

// Photo stretched over the stage, the guide lines of its middle third, and the photo marker.
void FotoLevel2::createBackdrop() {
    _back->removeFromParent();
    _back->setPosition(0, 0);
    _back->setWidth(800);
    _back->setHeight(450);
    _back->mouseEnabled = false;
    addChild(_back);

    _guides = addChild(std::make_shared<pf::Sprite>());
    _guides->mouseEnabled = false;
    auto& g = _guides->graphics();
    g.lineStyle(1, 0xFF0000, 0.2);
    // Thirds of the 450 high stage, matching the sampled rows, which run from H / 3 to H / 1.5.
    for (double y : {150.0, 300.0}) {
        g.moveTo(0, y);
        g.lineTo(1500, y);
    }

    // A separate Avto supplies the marker's pictures, since mark() takes each one from its parent
    // and rescales it.
    _markerAvto = std::make_shared<Avto>(numAvto());
    auto mark = [this](pf::DisplayObjectPtr pic) -> pf::DisplayObjectPtr {
        if (!pic) return nullptr;
        pic->removeFromParent();
        // Both axes use the horizontal factor, so the small car keeps its proportions even where
        // the photo is stretched unevenly.
        pic->setScaleX(pic->scaleX() * _coefBW);
        pic->setScaleY(pic->scaleY() * _coefBW);
        pic->mouseEnabled = false;
        addChild(pic);
        return pic;
    };
    pf::DisplayObjectPtr opt1 = _markerAvto->getCarOpt1();
    if (opt1 && opt1->alpha() == 1) _pointDriver = mark(opt1);
    const int n = numAvto();
    // Later children are drawn on top, so for these two cars the carcase covers the wheels, and
    // for the others the wheels cover the carcase.
    if (n == 9 || n == 10) {
        _pointImgW1 = mark(_markerAvto->getWheel1Img());
        _pointImgW2 = mark(_markerAvto->getWheel2Img());
        _pointImg = mark(_markerAvto->getCarcaseImg());
    } else {
        _pointImg = mark(_markerAvto->getCarcaseImg());
        _pointImgW1 = mark(_markerAvto->getWheel1Img());
        _pointImgW2 = mark(_markerAvto->getWheel2Img());
    }
}

void FotoLevel2::resetAttempt() {
    _started = false;
    _blockCount = 0;
}

// The whole course: one static body per block, and while blocks are shown their pictures,
// grouped by column, and the finish picture.
void FotoLevel2::createRoadPieces() {
    const auto& photo = *_back;
    const auto blocks = foto_blocks::buildBlocks([&photo](int x, int y) { return photo.getPixel(x, y); },
                                                 _back->naturalWidth(), _back->naturalHeight(), _razmBlocks,
                                                 _colorDiff, _coefDecrease);
    _columns.clear();
    _columnX.clear();
    _columnW = 2.0 * _razmBlocks / _coefDecrease;
    // Blocks touching down a column are drawn as one rectangle: they never overlap, so it
    // looks the same and costs one fill.
    int lastColumn = -1, runEnd = -1;
    double runY = 0, runH = 0, runX = 0, runW = 0;
    auto flush = [&] {
        if (runEnd >= 0) _columns.back()->graphics().drawRect(runX, runY, runW, runH);
        runEnd = -1;
    };
    for (const auto& b : blocks) {
        if (_visible) {
            if (b.px != lastColumn) {
                // Must run before the new column is pushed, because flush() draws into
                // _columns.back().
                flush();
                lastColumn = b.px;
                auto col = worldAdd(std::make_shared<pf::Sprite>());
                col->mouseEnabled = false;
                col->graphics().beginFill(BLOCK_COLOR, BLOCK_ALPHA);
                _columns.push_back(col);
                _columnX.push_back(b.x);
            }
            // Rows are one block size apart, so touching blocks follow exactly: with size 20 a
            // block at py 30 sets runEnd to 50, a block at 50 extends the run, and one at 70 after
            // a gap starts a new rectangle.
            if (runEnd >= 0 && b.py == runEnd) {
                runH += b.h;
            } else {
                flush();
                runX = b.x, runY = b.y, runW = b.w, runH = b.h;
            }
            runEnd = b.py + _razmBlocks;
        }
        auto body = Body::create(BodyType::Static, 0, 0);
        // The body sits at the origin, so the box's world coordinates serve directly as its local
        // ones.
        body->addShape(Shape::rect(b.x, b.y, b.w, b.h));
        space()->add(body);
    }
    // The last run has no block after it to trigger a flush, and it has to be drawn before
    // endFill().
    flush();
    _blockCount = static_cast<int>(blocks.size());
    for (auto& c : _columns) c->graphics().endFill();
    if (_visible) {
        _finImg = worldPicture("FinImg");
        _finImg->setPosition(courseEnd(), _back->naturalHeight() / _coefDecrease / 4);
    }
}

// With blocks hidden, the car's own pictures become fully transparent as well, and the marker on
// the photo is left to show where the car is. Only alpha changes here, not the bodies.
void FotoLevel2::afterCreateAuto() {
    CarRig* rig = car();
    if (!rig) return;
    const double a = _visible ? 0.8 : 0.0;
    for (auto* img : {rig->carcaseImg().get(), rig->wheel1Img().get(), rig->wheel2Img().get()})
        if (img) img->setAlpha(a);
    if (rig->hasDriver() && rig->driverImg()) rig->driverImg()->setAlpha(_visible);
}

// The photo marker follows the car on the stretched photo.
void FotoLevel2::refreshOwnImg() {
    CarRig* rig = car();
    if (!rig) return;
    auto follow = [this](const pf::DisplayObjectPtr& mark, const pf::DisplayObjectPtr& img, double lift) {
        if (!mark || !img) return;
        mark->setPosition(img->x() * _coefBW, img->y() * _coefBH - lift);
        mark->setRotation(img->rotation());
    };
    follow(_pointImg, rig->carcaseImg(), 0);
    follow(_pointImgW1, rig->wheel1Img(), 0);
    follow(_pointImgW2, rig->wheel2Img(), 0);
    // The driver's mark is raised by the car size, in stage pixels.
    if (rig->hasDriver()) follow(_pointDriver, rig->driverImg(), _coefDecrease);
}

void FotoLevel2::slowBeforeRecycle() {
    // Once set, the flag holds until resetAttempt(), so later slow ticks change nothing.
    if (slowCount() % DISTANCE_EVERY == 1) _started = true;
}

// Only the block columns the camera sees are drawn.
void FotoLevel2::frameStrips(double carX) {
    if (_columns.empty()) return;
    // The column width is taken off here and added again in the test, which leaves one spare
    // column width on the left. With carX 1000 and width 40, left is 760, so a column at 730 is
    // still drawn although it ends at 770, before the view's edge at 800.
    const double left = carX - CAMERA_X - _columnW, right = carX - CAMERA_X + 800;
    for (std::size_t i = 0; i < _columns.size(); ++i) {
        const double x = _columnX[i];
        _columns[i]->setVisible(x < right && x + _columnW > left);
    }
}

void FotoLevel2::dropOwn() {
    // Both lists are cleared together because frameStrips() uses one index for the two.
    _columns.clear();
    _columnX.clear();
    _finImg.reset();
}
