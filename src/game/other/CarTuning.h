#pragma once

#include <memory>
#include <string>

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/SimpleButton.h"
#include "platform/display/TextField.h"

// The tuning panel of one car: shows its stage and its next upgrade and sells it.
// The owner adds it at (0, 0) and polls getIsDel() (Menu pressed) and getIsRestart()
// (at least one upgrade bought); the panel never removes itself.
class CarTuning : public pf::Sprite {
public:
    explicit CarTuning(int carNumber);
    ~CarTuning() override;

    bool getIsDel() const { return _isDel; }
    bool getIsRestart() const { return _isRest; }

    // The panel's tables: the upgrade offered at a stage (null where there is none) and
    // whether a stage digit is the car's final one.
    struct Offer {
        int car, stage;
        const char* picture;
        int price;
        const char* text;
    };
    static const Offer* offerAt(int car, int stage);
    static bool isFinalStage(int car, const std::string& digit);
    static int finalStage(int car);

    int price() const { return _price; }
    const pf::TextFieldPtr& infoText() const { return _tunInf; }
    const pf::TextFieldPtr& moneyLine() const { return _moneyInf; }
    const pf::SimpleButtonPtr& buyButton() const { return _buyTButton; }
    const pf::SimpleButtonPtr& menuButton() const { return _menuBtn; }
    const pf::BitmapPtr& partPicture() const { return _detalImg; }

private:
    void tunInformation();
    void buyT();
    void delTunH();
    void buyBtDownH();
    void buyBtUpH();
    void refreshMoney();

    int _carN = 1;
    int _price = 0;
    bool _isDel = false;
    bool _isRest = false;
    bool _canSell = false;  // the stage shown has a row in the offer table

    pf::BitmapPtr _background;
    pf::TextFieldPtr _moneyInf, _tunInf;
    pf::SimpleButtonPtr _menuBtn, _buyTButton;
    pf::BitmapPtr _detalImg;
    pf::Subscriptions _subs;
};
