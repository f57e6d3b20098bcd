#pragma once
#include <memory>

#include "platform/display/DisplayObject.h"

namespace pf {

// The root of the display tree: the 800 x 450 stage of the game, plus an overlay layer drawn
// over everything (the advert banner lives there).
class Stage : public Sprite {
public:
    static constexpr double WIDTH = 800, HEIGHT = 450;
    Stage();
    double stageWidth() const { return WIDTH; }
    double stageHeight() const { return HEIGHT; }
    Sprite& overlay() { return *_overlay; }
    std::shared_ptr<Sprite> overlayPtr() { return _overlay; }
    DisplayObject* hitTarget(double sx, double sy) override;
    // The topmost picture, drawn plainly, that paints the whole stage (null when none): nothing
    // under it needs drawing. Set on rc for the next renderAll.
    const DisplayObject* findCover(RenderContext& rc);
    void renderAll(RenderContext& rc);

    // The stage the running app (or test) uses.
    static std::shared_ptr<Stage> current();
    static void setCurrent(std::shared_ptr<Stage> s);

private:
    std::shared_ptr<Sprite> _overlay;
};

}  // namespace pf
