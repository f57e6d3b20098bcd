/*
 * Places, hit-tests and draws a tree of nodes and delivers events to it. Property setters and
 * child edits bump one shared change counter when they alter something. Drawing goes down from
 * parent to child, multiplying matrices and alpha on the way; hit tests go through the children
 * from last to first, and bubbling climbs the raw parent pointers. Enter-frame listeners live in
 * one list shared by all nodes, other listeners in the node they were added to. Both kinds of list
 * are copied before callbacks run, so a callback may add or cancel listeners.
 */
#include "platform/display/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/display/Graphics.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"

namespace pf {

namespace {
constexpr double PI = 3.14159265358979323846;
std::size_t gLive = 0;

struct FrameRec {
    Listener fn;
    // Shared with the Subscription. False silences fn at once; the record itself is erased in a
    // later sweep.
    std::shared_ptr<bool> alive;
};
std::vector<std::shared_ptr<FrameRec>>& frameListeners() {
    static std::vector<std::shared_ptr<FrameRec>> v;
    return v;
}


// Mixes the running hash into itself through the shifts, so the order of the values matters: x 1,
// y 2 should hash unlike x 2, y 1.
inline void hashMix(std::size_t& h, double v) {
    h ^= std::hash<double>{}(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
}
}  // namespace

DisplayObject::DisplayObject() { ++gLive; }
DisplayObject::~DisplayObject() { --gLive; }
std::size_t DisplayObject::liveCount() { return gLive; }

std::size_t DisplayObject::frameHandlerCount() {
    // Cancelled records stay in the list until the next sweep, so the flags are counted rather
    // than the size.
    return static_cast<std::size_t>(std::count_if(frameListeners().begin(), frameListeners().end(),
                                                  [](const auto& r) { return *r->alive; }));
}

namespace {
// Non-finite values would poison every transform below this node.
inline void assign(double& field, double v) {
    // The equality test keeps setting the same value again from counting as a change.
    if (!std::isfinite(v) || v == field) return;
    field = v;
    DisplayObject::markChanged();
}
}  // namespace

void DisplayObject::setX(double v) { assign(_x, v); }
void DisplayObject::setY(double v) { assign(_y, v); }
void DisplayObject::setScaleX(double v) { assign(_scaleX, v); }
void DisplayObject::setScaleY(double v) { assign(_scaleY, v); }
void DisplayObject::setRotation(double deg) {
    if (!std::isfinite(deg)) return;
    // Kept in (-180, 180] as display lists report it.
    double r = std::fmod(deg, 360.0);
    // 270 becomes -90 here, while 180 itself stays.
    if (r > 180) r -= 360;
    // Folds the open end of the range: -180 becomes 180, so a half turn has a single value.
    if (r <= -180) r += 360;
    assign(_rotation, r);
}
// Stored as given, so 1.5 reads back as 1.5; render() clamps it to 0..1 when drawing.
void DisplayObject::setAlpha(double a) { assign(_alpha, a); }

double DisplayObject::width() const { return contentBounds().transformed(localMatrix()).w; }
double DisplayObject::height() const { return contentBounds().transformed(localMatrix()).h; }

void DisplayObject::setWidth(double w) {
    Rect b = contentBounds();
    // Empty content has no width to divide by, so the scale is left alone. The sign keeps a
    // mirrored object mirrored: content 50 wide with scaleX -1, set to 100, gets scaleX -2.
    if (b.w > 0 && std::isfinite(w)) setScaleX(w / b.w * (_scaleX < 0 ? -1 : 1));
}
void DisplayObject::setHeight(double h) {
    Rect b = contentBounds();
    if (b.h > 0 && std::isfinite(h)) setScaleY(h / b.h * (_scaleY < 0 ? -1 : 1));
}

Stage* DisplayObject::stage() const {
    const DisplayObject* o = this;
    while (o->_parent) o = o->_parent;
    // The cast gives null when the topmost node is not a Stage, which is how a detached subtree is
    // recognised.
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(o));
}

void DisplayObject::removeFromParent() {
    if (_parent) _parent->removeChild(this);
}

Matrix DisplayObject::localMatrix() const {
    // Scale applies before rotation, and the position is written in afterwards, so neither of them
    // affects x and y.
    Matrix m = Matrix::rotate(_rotation * PI / 180.0) * Matrix::scale(_scaleX, _scaleY);
    m.tx = _x;
    m.ty = _y;
    return m;
}

Matrix DisplayObject::worldMatrix() const {
    Matrix m = localMatrix();
    // Each parent goes on the left, so the innermost transform applies first. The loop takes in
    // the root's own matrix too.
    for (const Sprite* p = _parent; p; p = p->parent()) m = p->localMatrix() * m;
    return m;
}

Rect DisplayObject::contentBounds() const { return {}; }

Rect DisplayObject::getBounds(const DisplayObject* space) const {
    Matrix toSpace = worldMatrix();
    // Goes out to the root and back into the other object's coordinates, so both must share a root
    // for the result to mean anything.
    if (space) toSpace = space->worldMatrix().inverted() * toSpace;
    return contentBounds().transformed(toSpace);
}

// The caller must keep the returned Subscription: its destructor clears the flag, so dropping it
// ends the listener at once. Adding the same function twice makes it run twice.
Subscription DisplayObject::addEventListener(EventType type, Listener fn) {
    auto alive = std::make_shared<bool>(true);
    if (type == EventType::EnterFrame) {
        auto& v = frameListeners();
        std::erase_if(v, [](const std::shared_ptr<FrameRec>& r) { return !*r->alive; });
        v.push_back(std::make_shared<FrameRec>(FrameRec{std::move(fn), alive}));
        return Subscription(alive);
    }
    // Sweeping on registration keeps cancelled records from piling up. A notify() in progress is
    // unaffected, since it walks its own copy.
    std::erase_if(_listeners, [](const std::shared_ptr<ListenerRec>& r) { return !*r->alive; });
    _listeners.push_back(std::make_shared<ListenerRec>(ListenerRec{type, std::move(fn), alive}));
    return Subscription(alive);
}

bool DisplayObject::hasEventListener(EventType type) const {
    for (auto& r : _listeners)
        if (r->type == type && *r->alive) return true;
    return false;
}

void DisplayObject::notify(Event& e) {
    if (_listeners.empty()) return;
    auto snapshot = _listeners;  // listeners may come and go while we call them
    auto self = weak_from_this();
    // An object not owned by a shared_ptr has an expired weak pointer from the start, so expiry
    // means destruction only if the pointer was valid here.
    bool held = !self.expired();
    for (auto& r : snapshot) {
        // The copy shares its records with the live list, so a listener cancelled by an earlier
        // one is skipped, while one added during the loop waits for the next event.
        if (r->type != e.type || !*r->alive) continue;
        e.currentTarget = this;
        if (e.type != EventType::KeyDown && e.type != EventType::EnterFrame) {
            // Worked out anew for each listener, because an earlier one may have moved this object
            // or one of its parents.
            Point lp = globalToLocal({e.stageX, e.stageY});
            e.localX = lp.x;
            e.localY = lp.y;
        }
        r->fn(e);
        if (e.immediateStopped) return;
        // The listener may have released the last owner; going on would use a destroyed object.
        if (held && self.expired()) return;
    }
}

void DisplayObject::dispatchBubbling(Event& e) {
    // Hold the chain so a listener that removes an object does not free it under us.
    std::vector<DisplayObject*> raw;
    std::vector<DisplayObjectPtr> hold;
    // The path is fixed before the first callback, so moving a node during dispatch does not
    // change who hears the event.
    for (DisplayObject* o = this; o; o = o->_parent) {
        raw.push_back(o);
        if (auto sp = o->weak_from_this().lock()) hold.push_back(std::move(sp));
    }
    for (DisplayObject* o : raw) {
        o->notify(e);
        // Tested only after the node's own listeners have run, so stopPropagation() silences the
        // parents but not the remaining listeners here.
        if (e.propagationStopped) break;
    }
}

DisplayObject* DisplayObject::hitTarget(double sx, double sy) {
    if (!_visible || !mouseEnabled) return nullptr;
    Point lp = globalToLocal({sx, sy});
    return hitContent(lp.x, lp.y) ? this : nullptr;
}

std::size_t DisplayObject::baseSignature() const {
    // Starting from the address makes two nodes with equal properties hash differently.
    std::size_t h = reinterpret_cast<std::uintptr_t>(this);
    hashMix(h, _x);
    hashMix(h, _y);
    hashMix(h, _scaleX);
    hashMix(h, _scaleY);
    hashMix(h, _rotation);
    hashMix(h, _alpha);
    hashMix(h, _visible ? 1 : 0);
    hashMix(h, static_cast<double>(_filters.size()));
    return h;
}

std::size_t DisplayObject::drawSignature() const { return baseSignature(); }

void DisplayObject::render(RenderContext& rc, const Matrix& parentM, double parentAlpha) {
    if (!_visible) return;
    bool isCover = false;
    if (rc.underCover()) {
        // Everything before the picture that paints the whole stage would be painted over.
        if (this == rc.cover()) {
            rc.reachCover();
            isCover = true;
        } else if (!rc.holdsCover(this)) {
            return;
        }
    }
    // Alpha multiplies down the tree: a child at 0.5 inside a parent at 0.5 is drawn at 0.25.
    double a = parentAlpha * std::clamp(_alpha, 0.0, 1.0);
    // Children inherit this product, so nothing below could show either.
    if (a <= 0) return;
    Matrix m = parentM * localMatrix();
    if (!_filters.empty()) {
        // The filter path takes over the whole subtree, so the direct drawing below must not run
        // as well.
        rc.renderFiltered(*this, m, a);
        return;
    }
    rc.coverDrawing(isCover);
    renderContent(rc, m, a);
    rc.coverDrawing(false);
}

void DisplayObject::dispatchEnterFrame() {
    // Handlers may register others, which can reallocate the shared list; the copy keeps this loop
    // valid, and new handlers wait for the next frame.
    auto snapshot = frameListeners();
    for (auto& r : snapshot) {
        if (!*r->alive) continue;
        Event e{EventType::EnterFrame};
        r->fn(e);
    }
    std::erase_if(frameListeners(), [](const std::shared_ptr<FrameRec>& r) { return !*r->alive; });
}

// ---- Sprite ----

Sprite::Sprite() = default;

Sprite::~Sprite() {
    // Children with another owner outlive this sprite, and their raw parent pointer would dangle.
    for (auto& c : _children) c->setParent(nullptr);
}

Graphics& Sprite::graphics() {
    // Created on first use, so a pure container carries no drawing; the other methods therefore
    // test for null.
    if (!_graphics) _graphics = std::make_unique<Graphics>();
    return *_graphics;
}

void notifyStageChange(DisplayObject* root, bool added) {
    Event e{added ? EventType::AddedToStage : EventType::RemovedFromStage};
    e.target = root;
    // A listener may drop the last reference to root, which is still needed for the walk over its
    // children.
    auto hold = root->weak_from_this().lock();
    root->notify(e);
    if (Sprite* s = root->asSprite()) {
        // A copy of the list, since listeners may add or remove children while it is being walked.
        // Parents hear the event before their children.
        auto kids = s->children();
        for (auto& k : kids) notifyStageChange(k.get(), added);
    }
}

void Sprite::addChildAt(DisplayObjectPtr child, int index) {
    if (!child || child.get() == this) return;
    // A node cannot hold one of its own ancestors.
    for (Sprite* p = this; p; p = p->parent())
        if (p == child.get()) return;
    bool wasOnStage = child->onStage();
    if (child->_parent) {
        if (child->_parent == this) {
            // A move within the same parent only reorders, so no stage events are sent.
            setChildIndex(child.get(), index);
            return;
        }
        child->_parent->removeChild(child.get());
        // removeChild() has already announced the departure, so arriving on a stage here has to be
        // announced again.
        wasOnStage = false;
    }
    // Out-of-range indexes go to the nearest end: with 3 children, 99 appends and -1 puts the
    // child at the back. Clamping follows the removal because callbacks may have altered this
    // list.
    index = std::clamp(index, 0, numChildren());
    _children.insert(_children.begin() + index, child);
    child->setParent(this);
    markChanged();
    // Sent once the child is linked in, so its listeners can already reach the stage.
    if (!wasOnStage && onStage()) notifyStageChange(child.get(), true);
}

DisplayObjectPtr Sprite::removeChild(DisplayObject* child) {
    auto it = std::find_if(_children.begin(), _children.end(),
                           [&](const DisplayObjectPtr& c) { return c.get() == child; });
    if (it == _children.end()) return nullptr;
    // The list may hold the last reference; this one keeps the child alive through the event and
    // the return.
    DisplayObjectPtr keep = *it;
    bool wasOnStage = onStage();
    _children.erase(it);
    keep->setParent(nullptr);
    markChanged();
    // By now the child has no parent, so its listeners find stage() null.
    if (wasOnStage) notifyStageChange(keep.get(), false);
    return keep;
}

DisplayObjectPtr Sprite::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) return nullptr;
    return removeChild(_children[index].get());
}

void Sprite::removeChildren() {
    while (!_children.empty()) removeChild(_children.back().get());
}

bool Sprite::contains(const DisplayObject* child) const {
    for (const DisplayObject* o = child; o; o = o->parent())
        if (o == this) return true;
    return false;
}

DisplayObjectPtr Sprite::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return _children[index];
}

int Sprite::getChildIndex(const DisplayObject* child) const {
    for (int i = 0; i < numChildren(); ++i)
        if (_children[i].get() == child) return i;
    return -1;
}

void Sprite::setChildIndex(DisplayObject* child, int index) {
    int cur = getChildIndex(child);
    if (cur < 0) return;
    DisplayObjectPtr keep = _children[cur];
    _children.erase(_children.begin() + cur);
    // The index counts positions after the erase: moving A to 2 in A, B, C leaves B, C and gives
    // B, C, A.
    index = std::clamp(index, 0, numChildren());
    _children.insert(_children.begin() + index, keep);
    if (index != cur) markChanged();
}

Rect Sprite::contentBounds() const {
    Rect r = _graphics ? _graphics->bounds() : Rect{};
    for (auto& c : _children) {
        // Hidden children add nothing to the size, just as they are neither drawn nor hit.
        if (!c->visible()) continue;
        r = r.united(c->contentBounds().transformed(c->localMatrix()));
    }
    return r;
}

DisplayObject* Sprite::hitTarget(double sx, double sy) {
    if (!visible()) return nullptr;
    // Later children are drawn on top, so the search runs from the end and the first hit wins.
    // Children are asked even when this sprite has mouseEnabled off.
    for (int i = numChildren() - 1; i >= 0; --i) {
        DisplayObject* hit = _children[i]->hitTarget(sx, sy);
        // With mouseChildren off the sprite answers for its children; if it ignores the mouse too,
        // the whole subtree yields nothing.
        if (hit) return mouseChildren ? hit : (mouseEnabled ? this : nullptr);
    }
    // Content of children that ignore the pointer still counts as this container's.
    if (!mouseEnabled) return nullptr;
    Point lp = globalToLocal({sx, sy});
    return hitContent(lp.x, lp.y) ? this : nullptr;
}

bool Sprite::hitContent(double lx, double ly) const {
    if (_graphics && _graphics->hitFill(lx, ly)) return true;
    for (auto& c : _children) {
        if (!c->visible()) continue;
        // Steps down one level: for a child at x 10 with scale 2, parent x 30 becomes (30 - 10) /
        // 2 = 10.
        Point p = c->localMatrix().inverted().apply(lx, ly);
        if (c->hitContent(p.x, p.y)) return true;
    }
    return false;
}

void Sprite::render(RenderContext& rc, const Matrix& parentM, double parentAlpha) {
    DisplayObject::render(rc, parentM, parentAlpha);
}

void Sprite::renderContent(RenderContext& rc, const Matrix& m, double alpha) {
    // Own drawing lies behind the children, so it is skipped while the covering picture is still
    // to come.
    if (_graphics && !rc.underCover()) _graphics->render(rc, m, alpha);
    auto kids = _children;  // a child's render never edits the tree, but stay safe
    for (auto& c : kids) c->render(rc, m, alpha);
}

std::size_t Sprite::drawSignature() const {
    std::size_t h = baseSignature();
    if (_graphics) hashMix(h, static_cast<double>(_graphics->signature()));
    // Includes the children recursively, so a change deep in the subtree reaches the signature of
    // its ancestors.
    for (auto& c : _children) hashMix(h, static_cast<double>(c->drawSignature()));
    return h;
}

}  // namespace pf
