#pragma once
// The main menu with the photo picker opened from it, photo files and a stand-in desktop chooser.
#include <memory>
#include <string>

#include "menu_fixture.h"
#include "other/FotoLevels.h"
#include "platform/picker/ImageLoader.h"
#include "support/PhotoFiles.h"

namespace foto_testing {

// Picture of the picker's layout, by stage point.
constexpr double PHOTO_BTN_X = 130, ROW_Y = 250, CARS_BTN_X = 400, START_X = 670, MENU_X = 80, MENU_Y = 407;
constexpr double COL_X[3] = {440, 585, 730}, UP_Y = 52, DOWN_Y = 124, CHECK_X = 392, CHECK_Y = 172;

// Messages of the info line.
inline const std::string MSG_OPEN = "Нажмите на кнопку для загрузки своей фотографии";
inline const std::string MSG_BROWSING = "Browsing for image...";
inline const std::string MSG_ASYNC = "Asynchronous media promise.";
inline const std::string MSG_LOADED = "Image loaded asynchronously.\nФото загружено, теперь запустите игру";
inline const std::string MSG_FAILED = "Image load failed.\nОшибка загрузки";
inline const std::string MSG_CANCELED = "Image browse canceled.\nОтменено пользователем";
inline const std::string MSG_TOO_SMALL = "Слишком маленькое фото! \nШирина картинки должна быть больше 1000 пикселей";
inline const std::string MSG_NEED = "Надо выбрать фото.";
inline const std::string MSG_STARTED = "Фото загружено. \nМожно выбрать другую картинку или начать игру снова.";
inline const std::string MSG_NO_BROWSING =
    "Browsing in camera roll is not supported. \n Не получается загрузить Ваше фото, не поддерживается устройством...";

class FotoTest : public menu_testing::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        files = dataDir / "photos";
        std::filesystem::create_directories(files);
        chooser = std::make_unique<photo_testing::StandInChooser>(dataDir / "bin");
    }
    void TearDown() override {
        FotoLevels::setLevelMaker(nullptr);
        pf::picker::ImageLoader::waitAll();
        picker.reset();
        chooser.reset();
        MenuTest::TearDown();
    }

    void openPicker() {
        if (!menu) startMenu();
        click(504, 410);
        frames(1);
        picker = child<FotoLevels>("fotoLevels");
        ASSERT_NE(picker, nullptr);
    }
    std::string infoText() const { return picker->infoLine()->text(); }
    bool waitInfo(const std::string& text, double seconds = 10) {
        return photo_testing::until([&] { return infoText() == text; }, [this] { frames(1); }, seconds);
    }
    // A landscape photo file: light sky over a dark ground line in the middle third.
    std::filesystem::path photoFile(const std::string& name, int w, int h) {
        auto f = files / name;
        photo_testing::writePng(f, w, h, [h](int x, int y) { return y > h * 0.55 ? 0x203010 : 0x90C0F0; });
        return f;
    }
    // Presses the photo button with the chooser set to pick f and waits for the load's end.
    bool pickFile(const std::filesystem::path& f, const std::string& expect = MSG_LOADED) {
        chooser->answerFile(f);
        click(PHOTO_BTN_X, ROW_Y);
        return waitInfo(expect);
    }
    void clickStart() { click(START_X, ROW_Y); }

    std::filesystem::path files;
    std::unique_ptr<photo_testing::StandInChooser> chooser;
    std::shared_ptr<FotoLevels> picker;
};

}  // namespace foto_testing
