#include "platform/display/Stage.h"

#include <algorithm>

#include "platform/display/Bitmap.h"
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

namespace {
void findCoverIn(DisplayObject& o, const Matrix& parentM, double parentAlpha, RenderContext& rc,
                 const DisplayObject*& cover) {
    if (!o.visible() || !o.filters().empty()) return;  // a filtered subtree is drawn from its bake
    double a = parentAlpha * std::clamp(o.alpha(), 0.0, 1.0);
    if (a < 1) return;  // nothing under a see-through subtree paints the stage whole
    Matrix m = parentM * o.localMatrix();
    if (auto* b = dynamic_cast<Bitmap*>(&o)) {
        if (const PictureInfo* pic = b->picture(); pic && rc.picturePaintsStage(*pic, m)) cover = &o;
        return;
    }
    if (Sprite* s = o.asSprite())
        for (auto& c : s->children()) findCoverIn(*c, m, a, rc, cover);
}
}  // namespace

const DisplayObject* Stage::findCover(RenderContext& rc) {
    const DisplayObject* cover = nullptr;
    Matrix b = rc.base();
    findCoverIn(*this, b, 1.0, rc, cover);
    // The overlay is drawn last; a cover there hides the whole stage under it.
    const DisplayObject* over = nullptr;
    findCoverIn(*_overlay, b, 1.0, rc, over);
    if (over) cover = nullptr;  // rare: keep it simple and draw everything
    rc.setCover(cover);
    return cover;
}

void Stage::renderAll(RenderContext& rc) {
    Matrix b = rc.base();
    render(rc, b, 1.0);
    rc.reachCover();
    _overlay->render(rc, b, 1.0);
    rc.flushCover();
}

}  // namespace pf
