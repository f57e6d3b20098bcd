/*
 * Defines the event passed to listeners and the handles that end a registration. One Event goes by
 * reference through a whole dispatch, so a flag set by one listener is seen by the dispatcher and
 * by later listeners. A Subscription shares a bool with the listener's record; clearing it
 * silences the listener without touching the list that holds it.
 */
#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace pf {

class DisplayObject;

enum class EventType {
    EnterFrame,
    AddedToStage,
    RemovedFromStage,
    MouseDown,
    MouseUp,
    Click,
    MouseMove,
    MouseOver,
    MouseOut,
    TouchBegin,
    TouchEnd,
    TouchMove,
    TouchOver,
    TouchOut,
    KeyDown,
};

struct Event {
    EventType type;
    double stageX = 0, stageY = 0;
    double localX = 0, localY = 0;  // in currentTarget's coordinates
    int touchPointID = 0;
    bool isPrimaryTouchPoint = true;
    int keyCode = 0;
    // Plain pointers that own nothing; a listener should not keep them after it returns.
    DisplayObject* target = nullptr;
    DisplayObject* currentTarget = nullptr;
    bool propagationStopped = false;
    bool immediateStopped = false;
    bool defaultPrevented = false;

    void stopPropagation() { propagationStopped = true; }
    // Needs both flags: notify() tests the immediate one, dispatchBubbling() the other.
    void stopImmediatePropagation() { propagationStopped = immediateStopped = true; }
    void preventDefault() { defaultPrevented = true; }
};

using Listener = std::function<void(Event&)>;

// A listener's registration; the listener ends with it (RAII), so no callback outlives its owner.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::shared_ptr<bool> alive) : _alive(std::move(alive)) {}
    // The moved-from handle is left empty, so its destructor cancels nothing.
    Subscription(Subscription&&) noexcept = default;
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            // The old listener must end before its flag is replaced, or nothing could cancel it
            // any more.
            cancel();
            _alive = std::move(o._alive);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { cancel(); }
    // Harmless to repeat or to call on an empty handle.
    void cancel() {
        if (_alive) *_alive = false;
        _alive.reset();
    }
    bool active() const { return _alive && *_alive; }

private:
    std::shared_ptr<bool> _alive;
};

// Holds many subscriptions: `_subs += btn->addEventListener(...)`.
class Subscriptions {
public:
    Subscriptions& operator+=(Subscription s) {
        _list.push_back(std::move(s));
        return *this;
    }
    // Destroying the handles is what cancels the listeners.
    void clear() { _list.clear(); }

private:
    std::vector<Subscription> _list;
};

}  // namespace pf
