/*
 * Shows a car's current stage with the upgrade on offer and carries out the purchase. The stage
 * and the purse are read afresh from SaveCarGame by tunInformation(), which looks up the offer
 * row, rewrites the text and dims the button when nothing can be bought. A press on the button
 * goes through buyT(), and a successful purchase runs tunInformation() again for the next stage.
 * The button's alpha of 0.5 doubles as the lock that buyBtDownH() checks.
 */
#include "other/CarTuning.h"

#include <vector>

#include "AvtoCatalogue.h"
#include "Data/SaveCarGame.h"
#include "other/TextLabel.h"
#include "platform/sound/Sound.h"

namespace {

// One row per car and stage, in the field order of Offer: car, stage, picture, price, text. The
// stage is the one the car has before the purchase, so {2, 2, ...} is what a car 2 at stage 2 can
// buy.
const CarTuning::Offer kOffers[] = {
    {1, 1, "tunDvigImg", 300, "Можно улучшить двигаетель автомобиля."},
    {2, 1, "tunDvigImg", 1200, "Улучшить двигаетель автомобиля."},
    {2, 2, "tunPrivodImg", 1000, "Сделать автомобиль полноприводным"},
    {3, 1, "tunDvigImg", 1000, "Можно улучшить двигаетель и внешний вид автомобиля."},
    {4, 1, "tunSpeedImg", 1200, "Можно увеличить максимальную скорость."},
    {5, 1, "tunSpeedImg", 3000, "Можно улучшить скорость автомобиля."},
    {5, 2, "tunDvigImg", 5000, "Увеличить мощность двигателя и размер колес."},
    {6, 1, "tunDvigImg", 1400, "Можно улучшить двигатель автомобиля."},
    {6, 2, "tunMassaImg", 500, "Уменьшить массу автомобиля (выкинуть мусор)"},
    {6, 3, "tunKolesoImg", 1700, "Поменять колеса и улучшить внешний вид "},
    {6, 4, "tunNitroImg", 1000, "Добавить систему закиси азота "},
    {7, 1, "tunKolesoImg", 4000, "Улучшить каркас автомобиля и колеса"},
    {7, 2, "tunDvigImg", 10000, "Увеличить мощность двигателя"},
    {8, 1, "tunDvigImg", 6000, "Улучшить двигатель автомобиля"},
    {8, 2, "tunNitroImg", 5000, "Установить систему закиси азота"},
    {9, 1, "tunDvigImg", 3000, "Установить мощный двигатель для мотоцикла"},
    {9, 2, "tunKolesoImg", 2000, "Улучшить колеса и увеличить мощность"},
    {10, 1, "JumpImg", 5000, "Сделать возможность прыжков для машины"},
    {11, 1, "tunDvigImg", 12000, "Сильно улучшить двигатель"},
    {11, 2, "tunNitroImg", 8000, "Добавить систему закиси азота"},
    {12, 1, "tunSpeedImg", 8000, "Увеличить максимальную скорость до 400 км/ч"},
    {13, 1, "tunDvigImg", 3500, "Улучшить двигатель"},
    {13, 2, "tunPrivodImg", 2500, "Улучшить полный привод"},
    {13, 3, "tunDvigImg", 4500, "Ещё улучшить двигатель"},
    {13, 4, "tunKolesoImg", 4000, "Улучшить колеса и проходимость"},
    {13, 5, "FlyImg", 6000, "Установить воздушный двигаетль"},
    {14, 1, "tunDvigImg", 5000, "Улучшить двигатель автомобиля"},
    {14, 2, "tunNitroImg", 6000, "Установить систему закиси азота"},
    {15, 1, "tunDvigImg", 8000, "Улучшить двигатель автомобиля"},
    {15, 2, "tunNitroImg", 6500, "Установить систему закиси азота"},
    {16, 1, "tunDvigImg", 8500, "Улучшить двигаетель автомобиля."},
    {16, 2, "tunPrivodImg", 2500, "Улучшить полный привод"},
    {16, 3, "tunNitroImg", 9000, "Установить закись азота"},
    {16, 4, "tunProchnImg", 3000, "Улучшить броню, но при этом вес увеличится"},
    {17, 1, "tunDvigImg", 5000, "Улучшить двигаетель автомобиля."},
    {17, 2, "tunKolesoImg", 3500, "Улучшить колеса, чтобы ещё уменьшить скольжение"},
    {17, 3, "tunSpeedImg", 15000, "Сильно улучшает скорость и ускорение"},
    {17, 4, "GiftImg", 0, "Лучший подарок к новому Году :)"},
    {18, 1, "tunDvigImg", 5000, "Улучшить двигаетель автомобиля."},
    {18, 2, "tunKolesoImg", 4500, "Улучшить резину на колесах"},
    {18, 3, "tunNitroImg", 9000, "Установить закись азота"},
    {18, 4, "tunMassaImg", 4000, "Уменьшить вес, скорость увеличится"},
    {19, 1, "tunDvigImg", 15000, "Улучшить двигаетель автомобиля."},
    {19, 2, "tunKolesoImg", 10000, "Улучшить колеса"},
    {19, 3, "tunNitroImg", 20000, "Установить закись азота 700"},
};

// What the panel says once a car is at its final stage (the stage itself is the catalogue's).
struct Final {
    // Number of spaces put in front of the text on its line.
    int blanks;
    const char* text;
};

const char* const NO_MORE = "Для этого автомобиля улучшений больше нет";
const char* const ALL_DONE = "Для этого автомобиля уже сделаны все улучшения";
const char* const NONE_LEFT = "Доступных улучшений больше нет";

// Index = car - 1.
const Final kFinals[avto_catalogue::COUNT_CARS] = {
    {7, NO_MORE},   {7, NO_MORE},   {7, NO_MORE},   {7, NO_MORE},   {7, NO_MORE},
    {7, ALL_DONE},  {7, NO_MORE},   {7, NO_MORE},   {18, NONE_LEFT}, {18, NONE_LEFT},
    {18, NONE_LEFT}, {7, NO_MORE},  {18, NONE_LEFT}, {7, NO_MORE},  {7, NO_MORE},
    {7, NO_MORE},   {7, NO_MORE},   {7, NO_MORE},   {7, NO_MORE},
};

using avto_catalogue::validCar;

// 1..9 for a one-character digit, else 0.
int stageDigit(const std::string& d) {
    // "3" gives 3, while "", "0" and "12" give 0, a stage that no offer row has.
    return d.size() == 1 && d[0] >= '1' && d[0] <= '9' ? d[0] - '0' : 0;
}

}  // namespace

// Answers a pointer into the static table, so it stays valid and must not be freed.
const CarTuning::Offer* CarTuning::offerAt(int car, int stage) {
    for (const Offer& o : kOffers)
        if (o.car == car && o.stage == stage) return &o;
    return nullptr;
}

int CarTuning::finalStage(int car) { return avto_catalogue::finalStage(car); }

bool CarTuning::isFinalStage(int car, const std::string& digit) {
    if (!validCar(car)) return false;
    // Such a car counts as final on anything but "1", even on a digit that stageDigit() cannot
    // read.
    if (avto_catalogue::singleUpgrade(car)) return digit != "1";
    return stageDigit(digit) == finalStage(car);
}

CarTuning::CarTuning(int carNumber) : _carN(carNumber) {
    _background = addChild(std::make_shared<pf::Bitmap>("CarTuning__tImg"));

    _moneyInf = addChild(textLabel(300, 400, 300, 50, {.font = "Arial", .size = 18, .color = 0x000000, .bold = true}));
    // Needs _moneyInf, so it comes after the label is made.
    refreshMoney();

    _menuBtn = addChild(pf::SimpleButton::fromLibrary("MenuBt"));
    _menuBtn->setPosition(104, 410);
    _menuBtn->setWidth(180);
    _subs += _menuBtn->addEventListener(pf::EventType::Click, [this](pf::Event&) { delTunH(); });

    _buyTButton = addChild(pf::SimpleButton::fromLibrary("BuyTuneBtn"));
    _buyTButton->setPosition(400, 300);
    _subs += _buyTButton->addEventListener(pf::EventType::MouseDown, [this](pf::Event&) { buyBtDownH(); });
    _subs += _buyTButton->addEventListener(pf::EventType::MouseUp, [this](pf::Event&) { buyBtUpH(); });

    // Comes last because it may dim _buyTButton, which has to exist by then.
    tunInformation();
}

CarTuning::~CarTuning() = default;

void CarTuning::refreshMoney() {
    _moneyInf->setText("Количество денег: " + std::to_string(SaveCarGame::moneyGame()));
}

// Rebuilds the whole text from the saved stage, at construction and after each purchase. It only
// ever dims the button and never brightens it, so a button once dimmed stays so for the life of
// the panel.
void CarTuning::tunInformation() {
    const std::string d = SaveCarGame::carStageChar(_carN);
    // The label is made on the first call and only gets new text later.
    if (!_tunInf) {
        _tunInf = addChild(textLabel(120, 110, 650, 150, {.font = "Arial", .size = 22, .color = 0x89145C}));
    }
    std::string info = "Текущий уровень автомобиля: " + d;

    // The picture of the stage just sold has to go, since the new stage may have another or none.
    if (_detalImg) {
        _detalImg->removeFromParent();
        _detalImg.reset();
    }

    // Only a stage with a row in the offer table sells anything; a car not owned, or a
    // digit the tables do not know, shows its stage and a dimmed button.
    const Offer* offer = validCar(_carN) ? offerAt(_carN, stageDigit(d)) : nullptr;
    _canSell = offer != nullptr;
    if (offer) {
        _price = offer->price;
        _detalImg = std::make_shared<pf::Bitmap>(offer->picture);
        info += "\n" + std::string(offer->text) + "\n" + "Цена: " + std::to_string(_price);
    } else {
        _buyTButton->setAlpha(0.5);
    }

    if (isFinalStage(_carN, d)) {
        // The index is in range because isFinalStage() has already refused cars that validCar()
        // does not accept. Car 9 reads entry 8 and gets 18 spaces.
        const Final& f = kFinals[_carN - 1];
        info += "\n" + std::string(static_cast<size_t>(f.blanks), ' ') + f.text;
        _buyTButton->setAlpha(0.5);
    }

    if (!validCar(_carN)) {
        // Replaces the text instead of adding to it, so the stage line is dropped too.
        info = "\nНикаких улучшений пока не предусморено";
        _buyTButton->setAlpha(0.5);
    }

    if (_detalImg) {
        _detalImg->setPosition(700, 150);
        addChild(_detalImg);
    }

    // A purse equal to the price is enough: 1200 against a price of 1200 leaves the button lit.
    if (_price > SaveCarGame::moneyGame()) {
        info += "\n\n" + std::string(14, ' ') + "Недостаточно денег для улучшения";
        _buyTButton->setAlpha(0.5);
    }
    _tunInf->setText(info);
}

void CarTuning::buyT() {
    // The raised stage and the purse land in one rewrite; the store refuses a stage that
    // would not stay one digit.
    if (!SaveCarGame::upgradeCar(_carN, _price)) return;
    refreshMoney();
    // A stage without an offer row does not set _price, so the old one must be cleared first. Car
    // 2 buying stage 2 for 1000 out of 1500 keeps 500; with 1000 still in _price the panel would
    // add the line about too little money to its final text.
    _price = 0;
    tunInformation();
    // Set only after the store accepted the upgrade; a refusal returns above and leaves the panel
    // as it was.
    _isRest = true;
}

void CarTuning::delTunH() { _isDel = true; }

void CarTuning::buyBtDownH() {
    // Tests both the dimming and the offer, because a stage with an offer can still be too
    // expensive.
    if (_buyTButton->alpha() == 0.5 || !_canSell) return;
    pf::sound::play("SoundTuning");
    // Pressed size; buyBtUpH() puts back 362 by 73.
    _buyTButton->setWidth(300);
    _buyTButton->setHeight(64);
    buyT();
}

void CarTuning::buyBtUpH() {
    _buyTButton->setWidth(362);
    _buyTButton->setHeight(73);
}
