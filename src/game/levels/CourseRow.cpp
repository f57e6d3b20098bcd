/*
 * Lays out a row of evenly spaced pictures in a culled layer.
 */
#include "levels/CourseRow.h"

#include "platform/display/Bitmap.h"

namespace course_row {

std::shared_ptr<plank::CulledLayer> pictures(const std::string& picture, int count, double x0, double step, double y,
                                             double w, double h) {
    auto layer = std::make_shared<plank::CulledLayer>();
    for (int i = 0; i < count; ++i) {
        auto img = std::make_shared<pf::Bitmap>(picture);
        if (w > 0) img->setWidth(w);
        if (h > 0) img->setHeight(h);
        img->setPosition(x0 + step * i, y);
        // The span is taken after sizing and placing, since both decide it: a picture 100 wide at
        // x 300 covers 300 to 400.
        layer->addSpan(img, img->x(), img->x() + img->width());
    }
    return layer;
}

}  // namespace course_row
