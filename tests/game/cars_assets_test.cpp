// Every picture and sound that the car model, the shop and the panel name is in the library.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "Avto.h"
#include "Data/SaveCarGame.h"
#include "other/CarTuning.h"
#include "other/MenuCars.h"
#include "platform/display/Bitmap.h"
#include "platform/display/SimpleButton.h"
#include "platform/library/Library.h"
#include "support/SavedGame.h"

namespace {

// collect adds to a set that the caller owns, so the pictures of all 133 cars built (19 cars at 7
// digits) and of the shop end up in one set.
class CarAssets : public testing_support::HeadlessWithSave {
protected:
    // The library pictures shown anywhere under obj.
    static void collect(const pf::DisplayObject* obj, std::set<std::string>& out) {
        // Car parts and button states may be null, so callers pass them on without checking.
        if (!obj) return;
        if (auto* b = dynamic_cast<const pf::Bitmap*>(obj)) {
            if (!b->pictureName().empty()) out.insert(b->pictureName());
        } else if (auto* s = dynamic_cast<const pf::SimpleButton*>(obj)) {
            // A button's pictures are held in its state members, so all three are walked,
            // including those not showing now.
            for (const auto& st : {s->upState, s->overState, s->downState}) collect(st.get(), out);
        } else if (auto* sp = dynamic_cast<const pf::Sprite*>(obj)) {
            for (const auto& c : sp->children()) collect(c.get(), out);
        }
    }
};

}  // namespace

TEST_F(CarAssets, EveryNamedPictureAndSoundExists) {
    // These six sounds are listed by hand because soundName() below yields only the engine sound
    // of each car.
    std::set<std::string> pictures, sounds = {"SoundJump", "FlyMP3", "SoundNitro1", "SoundBtnCar",
                                              "SoundPurchase", "SoundTuning"};
    std::string cars = SaveCarGame::DEFAULT_CARS;
    for (int n = 1; n <= 19; ++n) {
        for (char d : std::string("0123456")) {
            // Position n holds car n's digit. Earlier cars keep their last digit, '6', while later
            // ones are tried.
            cars[static_cast<size_t>(n)] = d;
            SaveCarGame::haveCars(cars);
            Avto a(n);
            for (const auto& p : {a.getCarcaseImg(), a.getWheel1Img(), a.getWheel2Img(), a.getCarOpt1(),
                                  a.getCarOpt2(), a.getCarOpt3()})
                collect(p.get(), pictures);
            sounds.insert(a.soundName());
            // The offers depend on the stage number passed in, not on the saved digit. Stages
            // without an offer give null and are skipped.
            for (int s = 1; s <= 9; ++s)
                if (auto* o = CarTuning::offerAt(n, s)) pictures.insert(o->picture);
            // The panel at this stage, with whatever part it shows.
            auto panel = std::make_shared<CarTuning>(n);
            collect(panel.get(), pictures);
        }
        pictures.insert(MenuCars::carButtonName(n));
    }
    // The loop leaves cars 1 to 19 at '6', so the default text must be put back before the shop is
    // built.
    SaveCarGame::haveCars(SaveCarGame::DEFAULT_CARS);  // owned and for-sale marks
    auto shop = stage().addChild(std::make_shared<MenuCars>(1));
    frames(1);
    collect(shop.get(), pictures);

    // The library check below can only judge names that were collected. This list fails when the
    // walk no longer reaches a screen or button.
    for (const char* must : {"MenuCars__Background", "BuyBtn2", "BtnViborAvto", "MenuBt", "BtnTun_1", "GalImg",
                             "Coin2Img", "CarTuning__tImg", "BuyTuneBtn", "JumpImg", "FlyImg", "NitrousImg",
                             "TuningImg", "GiftImg", "tunProchnImg"})
        EXPECT_TRUE(pictures.count(must)) << must << " is never shown";
    for (const auto& p : pictures) EXPECT_TRUE(pf::library::hasPicture(p)) << "picture " << p;
    for (const auto& s : sounds) EXPECT_TRUE(pf::library::hasSound(s)) << "sound " << s;
    // A lower bound on the whole harvest, for the same reason: a walk that finds little would
    // otherwise pass.
    EXPECT_GE(pictures.size(), 80u);
}
