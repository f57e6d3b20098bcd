#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Event.h"
#include "platform/display/Filters.h"
#include "platform/display/Graphics.h"
#include "platform/display/Matrix.h"

namespace pf {

class Sprite;
class Stage;
class RenderContext;

// A node of the display tree. Parents own their children (shared_ptr); an owner may keep a
// screen alive after the screen has left the tree.
class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    double x() const { return _x; }
    double y() const { return _y; }
    void setX(double v);
    void setY(double v);
    void setPosition(double px, double py) { setX(px); setY(py); }
    double scaleX() const { return _scaleX; }
    double scaleY() const { return _scaleY; }
    void setScaleX(double v);
    void setScaleY(double v);
    void setScale(double v) { setScaleX(v); setScaleY(v); }
    double rotation() const { return _rotation; }  // degrees
    void setRotation(double deg);
    double alpha() const { return _alpha; }
    void setAlpha(double a);
    bool visible() const { return _visible; }
    void setVisible(bool v) {
        if (v != _visible) markChanged();
        _visible = v;
    }

    // Size of the content in the parent's space; setting it rescales.
    double width() const;
    double height() const;
    virtual void setWidth(double w);
    virtual void setHeight(double h);

    std::string name;
    bool mouseEnabled = true;

    const std::vector<Filter>& filters() const { return _filters; }
    void setFilters(std::vector<Filter> f) {
        _filters = std::move(f);
        markChanged();
    }
    // The first filter of a kind, or null. The caller may change it: the picture counts as changed.
    template <class F> F* filter() {
        for (auto& f : _filters)
            if (auto* p = std::get_if<F>(&f)) {
                markChanged();
                return p;
            }
        return nullptr;
    }
    template <class F> const F* findFilter() const {
        for (auto& f : _filters)
            if (auto* p = std::get_if<F>(&f)) return p;
        return nullptr;
    }
    template <class F> void removeFilter() {
        if (std::erase_if(_filters, [](const Filter& f) { return std::holds_alternative<F>(f); })) markChanged();
    }

    Sprite* parent() const { return _parent; }
    Stage* stage() const;
    bool onStage() const { return stage() != nullptr; }
    // Leaves the parent; safe when there is none.
    void removeFromParent();

    Matrix localMatrix() const;
    Matrix worldMatrix() const;  // to stage coordinates
    Point localToGlobal(Point p) const { return worldMatrix().apply(p); }
    Point globalToLocal(Point p) const { return worldMatrix().inverted().apply(p); }

    // Bounds of own content and children in own coordinates.
    virtual Rect contentBounds() const;
    // Bounds in the coordinates of `space` (null: stage).
    Rect getBounds(const DisplayObject* space) const;

    Subscription addEventListener(EventType type, Listener fn);
    bool hasEventListener(EventType type) const;
    // Calls this object's own listeners for e (no bubbling).
    void notify(Event& e);
    // Calls listeners here and up the parent chain (bubbling events).
    void dispatchBubbling(Event& e);

    virtual Sprite* asSprite() { return nullptr; }
    // Topmost interactive object under a stage point, or null.
    virtual DisplayObject* hitTarget(double stageX, double stageY);
    // Own content under a local point.
    virtual bool hitContent(double lx, double ly) const { return false; }

    virtual void render(RenderContext& rc, const Matrix& parentM, double parentAlpha);
    // Hash of everything that changes what this subtree draws (filter caches key on it).
    virtual std::size_t drawSignature() const;

    static void dispatchEnterFrame();
    static std::size_t liveCount();
    // Frame handlers registered and not yet ended.
    static std::size_t frameHandlerCount();

    // Bumped by every change to what any display tree draws (properties, children, pictures,
    // text, filters, pixels): a frame that bumped nothing need not be drawn again.
    static std::uint64_t changeCount() { return sChanges; }
    static void markChanged() { ++sChanges; }

protected:
    virtual void renderContent(RenderContext& rc, const Matrix& m, double alpha) {}
    std::size_t baseSignature() const;

private:
    friend class Sprite;
    friend class RenderContext;
    static inline std::uint64_t sChanges = 1;
    void setParent(Sprite* p) { _parent = p; }

    double _x = 0, _y = 0, _scaleX = 1, _scaleY = 1, _rotation = 0, _alpha = 1;
    bool _visible = true;
    std::vector<Filter> _filters;
    Sprite* _parent = nullptr;
    struct ListenerRec {
        EventType type;
        Listener fn;
        std::shared_ptr<bool> alive;
    };
    std::vector<std::shared_ptr<ListenerRec>> _listeners;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

class Graphics;

// A container with optional vector drawing.
class Sprite : public DisplayObject {
public:
    Sprite();
    ~Sprite() override;

    template <class T> std::shared_ptr<T> addChild(std::shared_ptr<T> child) {
        addChildAt(child, numChildren());
        return child;
    }
    void addChildAt(DisplayObjectPtr child, int index);
    DisplayObjectPtr removeChild(DisplayObject* child);
    DisplayObjectPtr removeChild(const DisplayObjectPtr& child) { return removeChild(child.get()); }
    DisplayObjectPtr removeChildAt(int index);
    void removeChildren();
    bool contains(const DisplayObject* child) const;  // self or a descendant
    int numChildren() const { return static_cast<int>(_children.size()); }
    DisplayObjectPtr getChildAt(int index) const;
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(DisplayObject* child, int index);
    const std::vector<DisplayObjectPtr>& children() const { return _children; }

    Graphics& graphics();
    bool mouseChildren = true;

    Sprite* asSprite() override { return this; }
    Rect contentBounds() const override;
    DisplayObject* hitTarget(double stageX, double stageY) override;
    bool hitContent(double lx, double ly) const override;
    void render(RenderContext& rc, const Matrix& parentM, double parentAlpha) override;
    std::size_t drawSignature() const override;

protected:
    void renderContent(RenderContext& rc, const Matrix& m, double alpha) override;

private:
    std::vector<DisplayObjectPtr> _children;
    std::unique_ptr<Graphics> _graphics;
};

using SpritePtr = std::shared_ptr<Sprite>;

// Sends added/removed-to-stage to every object of a subtree.
void notifyStageChange(DisplayObject* root, bool added);

}  // namespace pf
