#pragma once

#include <memory>
#include <vector>

#include "NewLevels/EndlessTemplate.h"
#include "platform/picker/Photo.h"

// The photo level: the photo's middle third, sampled cell by cell against one reference pixel,
// is the course of static blocks; the car crosses it on the endless template's ticks, with the
// run HUD (record slot 0) and the damage model, until its front wheel passes the photo's right
// edge. The photo, stretched over the stage, stays fixed below everything with a small copy of
// the car, the photo marker, showing where the car is on it.
//
// World units are photo pixels divided by the car size; the car keeps its own size. A new
// attempt starts in the start state: bodies move but pictures, marker and damage wait for the
// next slow tick whose count is 1 mod 4. Leaving sets alpha 0.3 and the level stays until the
// photo picker removes it.
class FotoLevel2 : public EndlessTemplate {
public:
    static constexpr int REF_X = 150;
    static constexpr double CAMERA_X = 200, CAMERA_Y = 260;
    static constexpr std::uint32_t BLOCK_COLOR = 0x370B0B;
    static constexpr double BLOCK_ALPHA = 0.6;
    static constexpr double CLOSE_ALPHA = 0.3;

    FotoLevel2(pf::picker::PhotoPtr photo, int carNumber, double carSize, int blockSize, double colorDiff,
               bool showBlocks);
    ~FotoLevel2() override;

    // What tests and tools read.
    const pf::picker::PhotoPtr& photo() const { return _back; }
    double coefBW() const { return _coefBW; }
    double coefBH() const { return _coefBH; }
    int osnX() const { return _osnX; }
    int osnY() const { return _osnY; }
    bool blocksShown() const { return _visible == 1; }
    int blockCount() const { return _blockCount; }
    // Whether the attempt has left its start state.
    bool running() const { return _started; }
    // Block pictures, one group per sampled column; only groups the camera sees are drawn.
    const std::vector<std::shared_ptr<pf::Sprite>>& blockColumns() const { return _columns; }
    const pf::DisplayObjectPtr& markerCarcase() const { return _pointImg; }
    const pf::DisplayObjectPtr& markerDriver() const { return _pointDriver; }
    const pf::BitmapPtr& finishPicture() const { return _finImg; }
    double courseEnd() const;

protected:
    void resetAttempt() override;
    void createBackdrop() override;
    void createRoadPieces() override;
    void afterCreateAuto() override;
    void refreshOwnImg() override;
    bool picturesFollow() const override { return _started && !finishedAttempt(); }
    bool damageGateOpen() const override { return _started && !finishedAttempt(); }
    void slowBeforeRecycle() override;
    void frameStrips(double carX) override;
    void dropOwn() override;

private:
    pf::picker::PhotoPtr _back;
    double _coefDecrease;
    int _razmBlocks;
    double _colorDiff;
    int _visible;
    double _coefBW, _coefBH;
    int _osnX, _osnY;
    int _blockCount = 0;
    bool _started = false;

    std::shared_ptr<Avto> _markerAvto;
    pf::DisplayObjectPtr _pointImg, _pointImgW1, _pointImgW2, _pointDriver;
    std::shared_ptr<pf::Sprite> _guides;
    std::vector<std::shared_ptr<pf::Sprite>> _columns;
    std::vector<double> _columnX;  // left edge of each column in world units
    double _columnW = 0;
    pf::BitmapPtr _finImg;
};
