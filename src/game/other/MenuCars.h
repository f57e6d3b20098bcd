#pragma once

#include <memory>
#include <string>
#include <vector>

#include "AvtoCatalogue.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/SimpleButton.h"
#include "platform/display/TextField.h"
#include "platform/time/Timer.h"

class CarTuning;

// The car shop: look through the nineteen cars, buy one, choose the car to drive and
// open the tuning panel of an owned car. The owner adds it at (0, 0); the shop never
// calls its owner. Done: its alpha drops below 1 (0.3 Menu, 0.4 choose); the owner then
// reads getCarNum() and removes it.
class MenuCars : public pf::Sprite {
public:
    static constexpr int COUNT_CARS = avto_catalogue::COUNT_CARS;

    explicit MenuCars(int carInUse);
    ~MenuCars() override;

    // The selected car if it is owned, else the car the shop was opened with.
    int getCarNum();

    // Catalogue of the shop: button picture, price (0 for car 1) and description line.
    static const std::string& carButtonName(int car);
    static int carPrice(int car);
    static const std::string& carDescription(int car);

    // Read-only views for the screen's users and tests.
    int selectedCar() const { return _numAvto; }
    CarTuning* tuningPanel() const { return _tune.get(); }
    const pf::SimpleButtonPtr& carButton(int car) const { return _carBtns.at(car - 1); }
    const pf::BitmapPtr& ownershipMark(int car) const { return _massGalImg.at(car - 1); }
    const pf::SimpleButtonPtr& buyButton() const { return _buyBtn; }
    const pf::SimpleButtonPtr& chooseButton() const { return _viborBtn; }
    const pf::SimpleButtonPtr& tuneButton() const { return _tuneBtn; }
    const pf::SimpleButtonPtr& menuButton() const { return _menuBtn; }
    const pf::TextFieldPtr& moneyLine() const { return _moneyInf; }
    const pf::TextFieldPtr& descriptionLine() const { return _carInf; }
    const pf::TextFieldPtr& priceLine() const { return _priceInf; }

private:
    void init();
    bool isHaveCar(int car, bool forSelection);
    void createGal();
    void showCarPrice(int price);
    void carsMovH(double pointerX);
    void selectCar(int car);
    void buyBtnHandler();
    void buyBtnUpHandler();
    void btnViborClickH();
    void btMenuClickH();
    void btTuneClickH();
    void timerHandler();
    void refreshMoney();
    void show(const pf::DisplayObjectPtr& obj, double x);
    static void hide(const pf::DisplayObjectPtr& obj);

    int _oldNumAvto = 1;
    int _numAvto = 1;
    int _price = 0;
    double _sButPositionX = 0;
    bool _hasScrollStart = false;
    bool _built = false;

    pf::BitmapPtr _background;
    pf::SimpleButtonPtr _menuBtn, _viborBtn, _buyBtn, _tuneBtn;
    pf::TextFieldPtr _moneyInf, _carInf, _priceInf;
    std::vector<pf::SimpleButtonPtr> _carBtns;
    std::vector<pf::BitmapPtr> _massGalImg;

    std::shared_ptr<CarTuning> _tune;
    std::unique_ptr<pf::Timer> _menuTimer;

    pf::Subscriptions _subs;       // own buttons
    pf::Subscriptions _stageSubs;  // scrolling, on the whole stage while the shop is on it
};
