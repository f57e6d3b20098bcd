#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/display/Event.h"

namespace pf {

class Stage;
class DisplayObject;

// Turns pointer and key input (stage coordinates) into display-tree events, the way a phone
// does: the primary pointer gives touch and mouse events, other fingers touch events only.
class Input {
public:
    static constexpr int BACK_KEY = 16777238;
    static constexpr int R_KEY = 82;
    static constexpr int MOUSE_ID = 0;

    explicit Input(std::shared_ptr<Stage> stage);

    // id MOUSE_ID is the mouse; fingers use their own ids.
    void pointerDown(int id, double sx, double sy);
    void pointerMove(int id, double sx, double sy);
    void pointerUp(int id, double sx, double sy);
    void pointerCancel(int id);
    // Mouse movement with no button held: mouse over and out only, never a move.
    void hover(double sx, double sy);
    // Key-down: the stage's listeners, then the application's.
    void keyDown(int keyCode);

    // Listeners on the application itself (not the display tree).
    Subscription addAppKeyListener(Listener fn);
    bool anyPointerDown() const { return !_pointers.empty(); }

private:
    struct Pointer {
        bool primary = false;
        bool mouse = false;
        std::weak_ptr<DisplayObject> over;
        std::weak_ptr<DisplayObject> downOn;
    };
    std::shared_ptr<DisplayObject> targetAt(double sx, double sy);
    void send(const std::shared_ptr<DisplayObject>& t, EventType type, double sx, double sy, const Pointer& p, int id);
    void moveOver(Pointer& p, int id, const std::shared_ptr<DisplayObject>& now, double sx, double sy, bool touch,
                  bool mouse);

    std::shared_ptr<Stage> _stage;
    std::map<int, Pointer> _pointers;
    std::weak_ptr<DisplayObject> _hoverOver;
    int _primaryId = -1;
    struct AppRec {
        Listener fn;
        std::shared_ptr<bool> alive;
    };
    std::vector<std::shared_ptr<AppRec>> _appKeys;
};

}  // namespace pf
