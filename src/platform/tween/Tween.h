#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/DisplayObject.h"

namespace pf::tween {

enum class Ease {
    Linear,
    QuadIn, QuadOut, QuadInOut,
    CubicOut,
    StrongOut,
    BackOut,
    ElasticOut,
    BounceIn, BounceOut, BounceInOut,
};
double ease(Ease e, double t);

// Display properties a tween can drive; unset ones are left alone.
struct Props {
    std::optional<double> x, y, alpha, scaleX, scaleY, rotation, width, height;
};

struct GlowTo {
    std::uint32_t color = 0xFFFFFF;
    double alpha = 1, blurX = 10, blurY = 10, strength = 2;
    bool remove = false;  // take the glow off when the tween ends
};

// Colour adjustments as a colour-matrix tween sets them (1 keeps brightness, saturation, contrast).
struct ColorAdjust {
    std::optional<std::uint32_t> colorize;
    double amount = 1;
    std::optional<double> brightness, contrast, saturation, threshold;
    bool remove = false;
};

// One running tween; dropping the handle does not stop it.
class Handle {
public:
    Handle() = default;
    explicit Handle(std::shared_ptr<bool> alive) : _alive(std::move(alive)) {}
    void kill() {
        if (_alive) *_alive = false;
    }
    bool active() const { return _alive && *_alive; }

private:
    std::shared_ptr<bool> _alive;
};

// A tween replaces the running ones on the same properties of the same target.
Handle to(const DisplayObjectPtr& target, double seconds, const Props& p, Ease e = Ease::QuadOut,
          std::function<void()> onComplete = {}, double delaySeconds = 0);
Handle glow(const DisplayObjectPtr& target, double seconds, const GlowTo& g, Ease e = Ease::QuadOut,
            std::function<void()> onComplete = {});
Handle colorMatrix(const DisplayObjectPtr& target, double seconds, const ColorAdjust& c, Ease e = Ease::QuadOut,
                   std::function<void()> onComplete = {});
// Tint toward a colour by an amount (0..1).
Handle tint(const DisplayObjectPtr& target, double seconds, std::uint32_t color, double amount, Ease e = Ease::QuadOut,
            std::function<void()> onComplete = {});
// Anything else: fn(progress 0..1 after easing) each frame.
Handle custom(const DisplayObjectPtr& target, double seconds, const std::string& key, Ease e,
              std::function<void(double)> fn, std::function<void()> onComplete = {});

void killTweensOf(const DisplayObject* target);
bool isTweening(const DisplayObject* target);
// Advances every tween to the clock's now; the app calls it once a frame.
void update(double nowMs);
void killAll();
std::size_t count();

// The matrix a ColorAdjust stands for.
std::array<double, 20> matrixOf(const ColorAdjust& c);

}  // namespace pf::tween
