#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Avto.h"
#include "other/CarPreview.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/SimpleButton.h"
#include "platform/display/TextField.h"
#include "platform/picker/ImageLoader.h"
#include "platform/picker/MediaSource.h"
#include "platform/picker/Photo.h"
#include "platform/time/Timer.h"

class MenuCars;

// The photo picker: take a photo from the gallery, set car size, block size, colour difference
// and whether blocks are shown, choose a car, and start the photo level. Nothing survives a
// visit: each one starts with no photo, the default options and the main menu's car.
//
// Done: its Menu button sets its alpha to 0.3 and the main menu removes it. It owns the photo
// level and its own car shop and removes each on its close signal, polled every 1800 ms.
class FotoLevels : public pf::Sprite {
public:
    static constexpr int MIN_WIDTH = 1000;
    static constexpr double POLL_MS = 1800;
    static constexpr double THUMB_X = 17, THUMB_Y = 17, THUMB_W = 320, THUMB_H = 180;
    static constexpr double START_W = 181, START_H = 71, START_PRESSED_W = 154, START_PRESSED_H = 60;
    static constexpr double DEFAULT_SIZE = 3, DEFAULT_DIFFERENCE = 2.5;
    static constexpr int DEFAULT_BLOCKS = 20;
    static constexpr int MIN_SHOWN_BLOCKS = 20;

    // Builds the photo level from the photo at its natural size and the options.
    using LevelMaker = std::function<std::shared_ptr<pf::Sprite>(pf::picker::PhotoPtr photo, int car, double carSize,
                                                                 int blockSize, double colorDiff, bool showBlocks)>;
    static void setLevelMaker(LevelMaker maker);  // null: the photo level
    // The full-size pixels of a w x h photo that the photo level can read: a picked photo
    // keeps only those and the copy it is drawn from.
    static pf::picker::SamplePlan levelSamples(int w, int h);

    explicit FotoLevels(int carNumber);
    ~FotoLevels() override;

    // What tests and the owner read.
    int carNumber() const { return _nAvto; }
    double sizeDecrease() const { return _sizeDecrease; }
    int blockSize() const { return _blockSize; }
    double difference() const { return _difference; }
    bool visibleBlocks() const { return _visibleBlocks; }
    const pf::picker::PhotoPtr& foto() const { return _foto; }
    const pf::picker::PhotoPtr& thumbnail() const { return _thumb; }
    const std::shared_ptr<pf::Sprite>& level() const { return _level; }
    const std::shared_ptr<MenuCars>& carsMenu() const { return _carsMenu; }
    const pf::TextFieldPtr& infoLine() const { return _tInfo; }
    const pf::SimpleButtonPtr& startButton() const { return _btnFotoL; }
    const pf::SimpleButtonPtr& photoButton() const { return _btnFoto; }
    const pf::SimpleButtonPtr& carsButton() const { return _btnCars; }
    const pf::SimpleButtonPtr& menuButton() const { return _btnMenu; }
    const pf::SimpleButtonPtr& checkBox() const { return _chekBlocks; }
    // Up (true) or down button of option 0 (car size), 1 (block size) or 2 (colour difference).
    const pf::SimpleButtonPtr& stepButton(int option, bool up) const;
    const pf::TextFieldPtr& valueText(int option) const;
    const pf::DisplayObjectPtr& previewCarcase() const { return _preview.carcase; }
    bool pollRunning() const { return _timerFL && _timerFL->running(); }

    // Shown value of an option: "3", "2.5".
    static std::string valueString(double v);

private:
    void init();
    void createButtons();
    void addCarImg();
    void delCarImg();
    void info(const std::string& text);
    void addUnderScreens(const pf::DisplayObjectPtr& obj);
    void showThumbnail(const pf::picker::PhotoPtr& photo);

    void bt1DecSizeClick();
    void bt2DecSizeClick();
    void bt1BlockSizeClick();
    void bt2BlockSizeClick();
    void bt1DifferenceClick();
    void bt2DifferenceClick();
    void chekBlocksClick();
    void btCarsClickH();
    void btLevelClickH();
    void imageSelected(const pf::picker::MediaPromise& promise);
    void imageLoaded();
    void imageLoadFailed();
    void browseCanceled();
    void startFotoLevel();
    void fotoLDownHandler();
    void fotoLClickHandler();
    void fotoLUpHandler();
    void timerFLHandler();
    void btMenuClickH();
    void refreshValues();

    int _nAvto;
    pf::picker::PhotoPtr _foto;    // the chosen photo (also a refused one)
    pf::picker::PhotoPtr _thumb;   // the photo the thumbnail shows: the last accepted one
    double _fWidth = 0, _fHeight = 0;
    double _sizeDecrease = DEFAULT_SIZE;
    int _blockSize = DEFAULT_BLOCKS;
    double _difference = DEFAULT_DIFFERENCE;
    bool _visibleBlocks = false;
    bool _built = false;

    std::shared_ptr<pf::Sprite> _level;
    pf::picker::PhotoPtr _levelFoto;  // the photo the open level took
    std::shared_ptr<MenuCars> _carsMenu;
    std::unique_ptr<pf::Timer> _timerFL;

    pf::BitmapPtr _background;
    pf::SimpleButtonPtr _btnFotoL, _btnFoto, _btnCars, _btnMenu, _chekBlocks;
    pf::SimpleButtonPtr _steps[3][2];  // [option][0 up, 1 down]
    pf::TextFieldPtr _values[3];
    pf::TextFieldPtr _tInfo;
    double _coefBW = 0.4;
    std::shared_ptr<Avto> _avto;
    CarPreviewPictures _preview;  // carcase, wheels and driver of the car preview

    std::unique_ptr<pf::picker::MediaSource> mediaSource;
    std::unique_ptr<pf::picker::ImageLoader> imageLoader;

    pf::Subscriptions _subs;
    pf::Subscriptions _startSubs;
};
