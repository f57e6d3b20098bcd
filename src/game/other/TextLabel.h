#pragma once
#include <memory>

#include "platform/display/TextField.h"

// A w x h text box at (x, y) that only shows text: presses go to what lies under it.
inline pf::TextFieldPtr textLabel(double x, double y, double w, double h, const pf::TextFormat& f) {
    auto t = std::make_shared<pf::TextField>(w, h);
    t->setPosition(x, y);
    t->setFormat(f);
    t->mouseEnabled = false;
    return t;
}
