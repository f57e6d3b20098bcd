/*
 * Plays out an explosion picture with a filter tween and a separate fade borrowed from Chests.
 */
#include "effects/Blast.h"

#include "other/Chests.h"
#include "platform/display/Filters.h"
#include "platform/tween/Tween.h"

void startBlast(const std::shared_ptr<pf::DisplayObject>& picture, double seconds) {
    if (!picture) return;
    // The callback holds the picture weakly, so it does not itself keep it alive. At k = 0.5 the
    // blur is 10 x 10.
    std::weak_ptr<pf::DisplayObject> weak = picture;
    pf::tween::custom(picture, seconds, "blast", pf::tween::Ease::Linear, [weak](double k) {
        if (auto p = weak.lock())
            p->setFilters({pf::BlurFilter{20 * k, 20 * k},
                           pf::ColorMatrixFilter{pf::tween::matrixOf({.colorize = 0x000000, .amount = k})}});
    });
    Chests::startBurstFade(picture);
}
