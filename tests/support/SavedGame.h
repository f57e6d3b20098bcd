#pragma once
#include "Data/SaveCarGame.h"
#include "support/Headless.h"

namespace testing_support {

// Headless with a save record read afresh from the test's own empty data directory
// (a new player), and forgotten again after the test.
class HeadlessWithSave : public Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        SaveCarGame::resetForTests();
        SaveCarGame::init();
    }
    void TearDown() override {
        SaveCarGame::resetForTests();
        Headless::TearDown();
    }
};

}  // namespace testing_support
