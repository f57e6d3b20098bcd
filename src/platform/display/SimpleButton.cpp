/*
 * Turns pointer events into one of three looks and draws the child that stands for it. The
 * listeners set up in the constructor keep three flags, from which the state is worked out anew
 * after each event. Bounds, signature and drawing all go through shown(), which falls back to a
 * plainer look where one is missing, while hit testing uses a shape that does not depend on the
 * state.
 */
#include "platform/display/SimpleButton.h"

#include "platform/display/Bitmap.h"
#include "platform/library/Library.h"

namespace pf {

SimpleButton::SimpleButton(DisplayObjectPtr up, DisplayObjectPtr over, DisplayObjectPtr down, DisplayObjectPtr hit)
    : upState(std::move(up)), overState(std::move(over)), downState(std::move(down)), hitTestState(std::move(hit)) {
    // Mouse and finger are tracked apart: a released mouse button still hovers.
    auto update = [this] {
        bool over = _mouseOver || _touchOver;
        // A press is remembered when the pointer slides off: the button goes up, and down again if
        // the pointer returns before the release.
        State next = _pressed && over ? State::Down : (over ? State::Over : State::Up);
        if (next != _state) markChanged();
        _state = next;
    };
    _subs += addEventListener(EventType::MouseOver, [this, update](Event&) { _mouseOver = true; update(); });
    _subs += addEventListener(EventType::TouchOver, [this, update](Event&) { _touchOver = true; update(); });
    _subs += addEventListener(EventType::MouseOut, [this, update](Event&) { _mouseOver = false; update(); });
    _subs += addEventListener(EventType::TouchOut, [this, update](Event&) { _touchOver = false; update(); });
    _subs += addEventListener(EventType::MouseDown, [this, update](Event&) { _pressed = true; update(); });
    _subs += addEventListener(EventType::MouseUp, [this, update](Event&) { _pressed = false; update(); });
    _subs += addEventListener(EventType::TouchEnd, [this, update](Event&) { _pressed = false; update(); });
    // Clears all three flags, so a button put back on the stage starts in its up state.
    _subs += addEventListener(EventType::RemovedFromStage, [this, update](Event&) {
        _mouseOver = _touchOver = _pressed = false;
        update();
    });
}

std::shared_ptr<SimpleButton> SimpleButton::fromLibrary(const std::string& name) {
    auto up = std::make_shared<Bitmap>(name);
    DisplayObjectPtr over, down;
    if (library::hasPicture(name + "_over")) over = std::make_shared<Bitmap>(name + "_over");
    if (library::hasPicture(name + "_down")) down = std::make_shared<Bitmap>(name + "_down");
    // The up picture doubles as the hit area, so the other looks do not alter where the button
    // responds.
    auto b = std::make_shared<SimpleButton>(up, over, down, up);
    b->name = name;
    return b;
}

DisplayObject* SimpleButton::shown() const {
    // Down falls back to over, and over to up; the result is null only when up is missing too.
    switch (_state) {
        case State::Down:
            if (downState) return downState.get();
            [[fallthrough]];
        case State::Over:
            if (overState) return overState.get();
            [[fallthrough]];
        case State::Up:
        default:
            return upState.get();
    }
}

Rect SimpleButton::contentBounds() const {
    DisplayObject* s = shown();
    // The child's own matrix is applied, as its bounds are in its own space.
    return s ? s->contentBounds().transformed(s->localMatrix()) : Rect{};
}

bool SimpleButton::hitContent(double lx, double ly) const {
    if (!enabled) return false;
    DisplayObject* h = hitTestState ? hitTestState.get() : upState.get();
    if (!h) return false;
    // Takes the point into the hit shape's space. Its bounding box counts as well, so gaps within
    // the picture still respond.
    Point p = h->localMatrix().inverted().apply(lx, ly);
    return h->hitContent(p.x, p.y) || h->contentBounds().contains(p.x, p.y);
}

std::size_t SimpleButton::drawSignature() const {
    DisplayObject* s = shown();
    // The state is mixed in by itself, so a change shows even when both states fall back to the
    // same child.
    return baseSignature() ^ (s ? s->drawSignature() * 3 : 0) ^ static_cast<std::size_t>(_state);
}

void SimpleButton::renderContent(RenderContext& rc, const Matrix& m, double alpha) {
    if (DisplayObject* s = shown()) s->render(rc, m, alpha);
}

}  // namespace pf
