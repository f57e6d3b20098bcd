#include "platform/display/Stage.h"

#include "platform/display/Renderer.h"

namespace pf {

namespace {
std::shared_ptr<Stage>& cur() {
    static std::shared_ptr<Stage> s;
    return s;
}
}  // namespace

Stage::Stage() : _overlay(std::make_shared<Sprite>()) {}

std::shared_ptr<Stage> Stage::current() {
    if (!cur()) cur() = std::make_shared<Stage>();
    return cur();
}
void Stage::setCurrent(std::shared_ptr<Stage> s) { cur() = std::move(s); }

DisplayObject* Stage::hitTarget(double sx, double sy) {
    if (DisplayObject* h = _overlay->hitTarget(sx, sy)) return h;
    DisplayObject* h = Sprite::hitTarget(sx, sy);
    return h ? h : this;
}

void Stage::renderAll(RenderContext& rc) {
    Matrix b = rc.base();
    render(rc, b, 1.0);
    _overlay->render(rc, b, 1.0);
}

}  // namespace pf
