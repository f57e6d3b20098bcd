#pragma once
#include <string>

#include "platform/display/DisplayObject.h"

namespace pf {

// A four-state button: up, over, down, and the hit area. Follows the pointer by itself.
class SimpleButton : public DisplayObject {
public:
    SimpleButton(DisplayObjectPtr up, DisplayObjectPtr over = nullptr, DisplayObjectPtr down = nullptr,
                 DisplayObjectPtr hit = nullptr);
    // A library button: <name>.svg, with <name>_over.svg and <name>_down.svg where they exist.
    static std::shared_ptr<SimpleButton> fromLibrary(const std::string& name);

    enum class State { Up, Over, Down };
    State state() const { return _state; }
    DisplayObjectPtr upState, overState, downState, hitTestState;
    bool enabled = true;

    Rect contentBounds() const override;
    bool hitContent(double lx, double ly) const override;
    std::size_t drawSignature() const override;

protected:
    void renderContent(RenderContext& rc, const Matrix& m, double alpha) override;

private:
    DisplayObject* shown() const;
    State _state = State::Up;
    bool _mouseOver = false, _touchOver = false, _pressed = false;
    Subscriptions _subs;
};

using SimpleButtonPtr = std::shared_ptr<SimpleButton>;

}  // namespace pf
