/*
 * Turns raw pointer and key input into events on display objects. A pressed pointer has a record
 * in _pointers from pointerDown until pointerUp or pointerCancel, holding what it is over and what
 * it was pressed on. moveOver turns a change of target into out and over events, and send bubbles
 * each event from its target. The mouse has no record between presses, so its last target waits in
 * _hoverOver and is handed over at press and release. Keys take a separate path, to the stage and
 * then to the application's listeners.
 */
#include "platform/input/Input.h"

#include "platform/display/Stage.h"

namespace pf {

Input::Input(std::shared_ptr<Stage> stage) : _stage(std::move(stage)) {}

std::shared_ptr<DisplayObject> Input::targetAt(double sx, double sy) {
    DisplayObject* t = _stage->hitTarget(sx, sy);
    if (!t) return _stage;
    // An object that no shared_ptr owns gives an empty lock, so the stage stands in for it. The
    // owning pointer returned keeps the target alive while its handlers run.
    auto sp = t->weak_from_this().lock();
    return sp ? sp : std::static_pointer_cast<DisplayObject>(_stage);
}

void Input::send(const std::shared_ptr<DisplayObject>& t, EventType type, double sx, double sy, const Pointer& p,
                 int id) {
    if (!t) return;
    Event e{type};
    e.stageX = sx;
    e.stageY = sy;
    e.touchPointID = id;
    e.isPrimaryTouchPoint = p.primary;
    e.target = t.get();
    t->dispatchBubbling(e);
}

void Input::moveOver(Pointer& p, int id, const std::shared_ptr<DisplayObject>& now, double sx, double sy, bool touch,
                     bool mouse) {
    auto old = p.over.lock();
    if (old == now) return;
    // Stored before the events go out, so a handler that feeds in another move is compared with
    // the new target.
    p.over = now;
    if (old) {
        if (touch) send(old, EventType::TouchOut, sx, sy, p, id);
        if (mouse) send(old, EventType::MouseOut, sx, sy, p, id);
    }
    if (now) {
        if (touch) send(now, EventType::TouchOver, sx, sy, p, id);
        if (mouse) send(now, EventType::MouseOver, sx, sy, p, id);
    }
}

void Input::pointerDown(int id, double sx, double sy) {
    // A second press without a release first ends the earlier one, which also frees the primary
    // role if this id held it.
    if (_pointers.count(id)) pointerUp(id, sx, sy);
    Pointer p;
    p.mouse = id == MOUSE_ID;
    // Only a press made while no primary is held becomes primary. If finger 1 lifts while finger 2
    // stays down, finger 2 is not promoted; the next new press is.
    p.primary = _primaryId < 0;
    if (p.primary) _primaryId = id;
    auto t = targetAt(sx, sy);
    p.downOn = t;
    // The mouse may already hover the target; a finger arrives on it now.
    if (p.mouse) p.over = _hoverOver;
    auto& ref = _pointers[id] = p;
    send(t, EventType::TouchBegin, sx, sy, ref, id);
    if (p.mouse) {
        // hover has already sent MouseOver for the old target, so the mouse events go out only if
        // the target changed. TouchOver is always due, because hovering sends no touch events.
        auto old = ref.over.lock();
        ref.over.reset();
        if (old != t) {
            if (old) send(old, EventType::MouseOut, sx, sy, ref, id);
            if (t) send(t, EventType::MouseOver, sx, sy, ref, id);
        }
        ref.over = t;
        send(t, EventType::TouchOver, sx, sy, ref, id);
    } else {
        moveOver(ref, id, t, sx, sy, true, ref.primary);
    }
    if (ref.primary) send(t, EventType::MouseDown, sx, sy, ref, id);
}

void Input::pointerMove(int id, double sx, double sy) {
    auto it = _pointers.find(id);
    if (it == _pointers.end()) {
        if (id == MOUSE_ID) hover(sx, sy);
        return;
    }
    auto t = targetAt(sx, sy);
    Pointer& p = it->second;
    moveOver(p, id, t, sx, sy, true, p.primary);
    send(t, EventType::TouchMove, sx, sy, p, id);
    if (p.primary) send(t, EventType::MouseMove, sx, sy, p, id);
}

void Input::pointerUp(int id, double sx, double sy) {
    auto it = _pointers.find(id);
    if (it == _pointers.end()) return;
    // The record is copied and erased before anything is sent, so handlers already see this
    // pointer as up.
    Pointer p = it->second;
    _pointers.erase(it);
    if (_primaryId == id) _primaryId = -1;
    auto t = targetAt(sx, sy);
    if (t != p.over.lock()) moveOver(p, id, t, sx, sy, true, p.primary);
    send(t, EventType::TouchEnd, sx, sy, p, id);
    if (p.primary) {
        send(t, EventType::MouseUp, sx, sy, p, id);
        // A click needs press and release on the same object: pressed on one and released on
        // another, the second gets MouseUp but no Click.
        if (t && t == p.downOn.lock()) send(t, EventType::Click, sx, sy, p, id);
    }
    // A lifted finger leaves whatever it was over; the mouse stays where it is.
    send(t, EventType::TouchOut, sx, sy, p, id);
    if (p.mouse) {
        _hoverOver = t;
    } else if (p.primary) {
        send(t, EventType::MouseOut, sx, sy, p, id);
    }
}

void Input::pointerCancel(int id) {
    auto it = _pointers.find(id);
    if (it == _pointers.end()) return;
    Pointer p = it->second;
    _pointers.erase(it);
    if (_primaryId == id) _primaryId = -1;
    // A cancelled pointer gets no end, up or click event, and since no position is known the out
    // events carry 0, 0.
    if (auto o = p.over.lock()) {
        send(o, EventType::TouchOut, 0, 0, p, id);
        if (p.primary && !p.mouse) send(o, EventType::MouseOut, 0, 0, p, id);
    }
}

void Input::hover(double sx, double sy) {
    if (_pointers.count(MOUSE_ID)) {
        pointerMove(MOUSE_ID, sx, sy);
        return;
    }
    auto t = targetAt(sx, sy);
    // A temporary record lets moveOver serve the hovering mouse; its new target is copied back
    // afterwards.
    Pointer p;
    p.mouse = true;
    p.primary = true;
    p.over = _hoverOver;
    moveOver(p, MOUSE_ID, t, sx, sy, false, true);
    _hoverOver = p.over;
    // No move event: on a phone every move comes from a finger that is down, and handlers
    // that follow moves (dragging a row) would act on a mouse that merely hovers.
}

void Input::keyDown(int keyCode) {
    Event e{EventType::KeyDown};
    e.keyCode = keyCode;
    e.target = _stage.get();
    auto hold = _stage;
    _stage->notify(e);
    // A stage listener that stopped the event does not silence the application's listeners, though
    // one of those can still stop the rest.
    e.propagationStopped = e.immediateStopped = false;
    // Listeners may be added while this loop runs: the copy keeps the iteration valid, and a new
    // one waits for the next key.
    auto snapshot = _appKeys;
    for (auto& r : snapshot) {
        if (!*r->alive) continue;
        r->fn(e);
        if (e.immediateStopped) break;
    }
}

Subscription Input::addAppKeyListener(Listener fn) {
    // The flag is shared by the record and the Subscription. Records whose flag is false are
    // skipped by keyDown and swept out at the next add.
    auto alive = std::make_shared<bool>(true);
    std::erase_if(_appKeys, [](const std::shared_ptr<AppRec>& r) { return !*r->alive; });
    _appKeys.push_back(std::make_shared<AppRec>(AppRec{std::move(fn), alive}));
    return Subscription(alive);
}

}  // namespace pf
