/*
 * Lays out the pictures of a car model for a still preview, handing each to the caller's add
 * function and returning them so that remove() can clear them later. Missing pictures stay null
 * throughout.
 */
#include "other/CarPreview.h"

#include "AvtoCatalogue.h"

void CarPreviewPictures::remove() {
    for (auto* p : {&carcase, &wheel1, &wheel2, &driver}) {
        if (*p) (*p)->removeFromParent();
        p->reset();
    }
}

CarPreviewPictures showCarPreview(Avto& avto, double scale, double cx, double cy,
                                  const std::function<void(const pf::DisplayObjectPtr&)>& add) {
    auto place = [&](pf::DisplayObjectPtr pic) -> pf::DisplayObjectPtr {
        if (!pic) return nullptr;
        pic->removeFromParent();
        double px = pic->x(), py = pic->y();
        pic->setScaleX(pic->scaleX() * scale);
        pic->setScaleY(pic->scaleY() * scale);
        // The offset is scaled with the picture: x 20 at scale 0.5 with cx 400 lands at 410.
        pic->setPosition(px * scale + cx, py * scale + cy);
        add(pic);
        return pic;
    };
    CarPreviewPictures p;
    pf::DisplayObjectPtr opt1 = avto.getCarOpt1();
    // Any other alpha leaves driver null and the option picture untouched.
    if (opt1 && opt1->alpha() == 1) p.driver = place(opt1);
    // The order of these calls is the order of add, which decides what overlaps what.
    if (avto_catalogue::carcaseOverWheels(avto.carNumber())) {
        p.wheel1 = place(avto.getWheel1Img());
        p.wheel2 = place(avto.getWheel2Img());
        p.carcase = place(avto.getCarcaseImg());
    } else {
        p.carcase = place(avto.getCarcaseImg());
        p.wheel1 = place(avto.getWheel1Img());
        p.wheel2 = place(avto.getWheel2Img());
    }
    return p;
}
