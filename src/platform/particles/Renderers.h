#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObject.h"
#include "platform/particles/Emitter.h"

namespace pf::particles {

// Draws emitters. Renderers hold their emitters; they ignore the pointer, so whatever lies
// beneath them still gets its clicks.
class Renderer : public Sprite {
public:
    Renderer();
    ~Renderer() override;
    void addEmitter(const EmitterPtr& emitter);
    void removeEmitter(const EmitterPtr& emitter);
    const std::vector<EmitterPtr>& emitters() const { return _emitters; }

    // An emitter of this renderer has stepped.
    virtual void emitterUpdated(Emitter&) = 0;

protected:
    std::vector<EmitterPtr> _emitters;
};

// Draws every particle of its emitters into one bitmap over the canvas rectangle (in the
// renderer's space), redrawn once per frame when something moved. Particles are tinted by
// their colour and faded by their alpha.
class BitmapRenderer : public Renderer {
public:
    explicit BitmapRenderer(Rect canvas);

    void emitterUpdated(Emitter&) override;
    // The pixels as they are now (redrawn first when stale).
    std::shared_ptr<BitmapData> bitmapData();
    Rect canvas() const { return _canvas; }
    void render(RenderContext& rc, const Matrix& parentM, double parentAlpha) override;

private:
    void redraw();
    void drawParticle(const Particle& p);
    void drawSoftDot(const Particle& p, double alpha);
    void convertRow(int j, int x0, int x1);

    Rect _canvas;
    std::shared_ptr<BitmapData> _data;
    std::shared_ptr<Bitmap> _bitmap;
    std::vector<float> _acc;  // premultiplied RGBA
    // The soft dots drawn before anything else that share one colour (a wreck's smoke) need only
    // their coverage: a quarter of the pixels' numbers to blend, and the rest is drawn over them.
    std::vector<float> _cover;
    float _coverRgb[3] = {0, 0, 0};
    bool _coverOpen = true;   // the dots drawn so far in this redraw all went to the coverage
    bool _coverSet = false;   // _coverRgb holds the colour of this redraw's coverage
    // Pixels (half-open) that the last redraw's particles reached.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        void add(int ax0, int ay0, int ax1, int ay1) {
            if (ax0 >= ax1 || ay0 >= ay1) return;
            if (x0 >= x1 || y0 >= y1) {
                *this = Box{ax0, ay0, ax1, ay1};
                return;
            }
            x0 = std::min(x0, ax0), y0 = std::min(y0, ay0), x1 = std::max(x1, ax1), y1 = std::max(y1, ay1);
        }
    } _drawn, _covered;
    bool _dirty = true;
    bool _drawnAny = true;  // the canvas may hold particles from the last redraw
};

// Shows each particle as a display object of its own, a child of the renderer, following the
// particle's position, rotation, scale, alpha and colour.
class DisplayObjectRenderer : public Renderer {
public:
    DisplayObjectRenderer() = default;
    void emitterUpdated(Emitter& e) override;
    // The display object that shows a particle, or null.
    DisplayObjectPtr objectOf(std::uint64_t particleId) const;

private:
    void sync();
    struct Shown {
        DisplayObjectPtr obj;
        std::uint64_t sync = 0;  // the last sync that found its particle alive
    };
    std::unordered_map<std::uint64_t, Shown> _shown;
    std::uint64_t _syncs = 0;
};

}  // namespace pf::particles
