#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace pf::particles {

// What a particle looks like: a soft dot or a library picture. The bitmap renderer samples its
// pixels; the display-object renderer makes one display object of it per particle.
class ParticleImage {
public:
    // A round dot of the radius whose opacity falls off towards its rim.
    static std::shared_ptr<ParticleImage> softDot(double radius, std::uint32_t rgb = 0xFFFFFF);
    // A picture of the application's library, drawn around its reference point.
    static std::shared_ptr<ParticleImage> picture(const std::string& name);

    // Premultiplied RGBA floats (0..1), `pxPerUnit` pixels per stage unit; the reference point
    // (0, 0) of the image sits at pixel (originX, originY).
    struct Raster {
        int w = 0, h = 0;
        double pxPerUnit = 1;
        double originX = 0, originY = 0;
        std::vector<float> rgba;
        // The same pixels inside a clear border one pixel wide, (w + 2) x (h + 2): a bilinear
        // sample that touches the image reads its four pixels with no bounds to test.
        std::vector<float> padded;
    };
    const Raster& raster() const;
    DisplayObjectPtr makeDisplayObject() const;

    bool isSoftDot() const { return _picture.empty(); }
    double radius() const { return _radius; }
    std::uint32_t rgb() const { return _rgb; }
    const std::string& pictureName() const { return _picture; }

private:
    ParticleImage() = default;
    double _radius = 0;
    std::uint32_t _rgb = 0xFFFFFF;
    std::string _picture;
    mutable std::unique_ptr<Raster> _raster;
};

using ParticleImagePtr = std::shared_ptr<const ParticleImage>;

// One particle. Positions are in the renderer's space (the emitter's position plus the birth
// zone's point); rotation in radians, y downwards.
struct Particle {
    std::uint64_t id = 0;  // unique for the process, so renderers can follow a particle
    double x = 0, y = 0;
    double velX = 0, velY = 0;
    double rotation = 0;
    double scale = 1;
    double alpha = 1;                  // multiplies the colour's own alpha
    std::uint32_t color = 0xFFFFFFFF;  // ARGB tint; white at full opacity leaves the image as drawn
    double age = 0;                    // seconds
    double lifetime = 0;               // seconds; 0 lives until an action kills it
    double energy = 1;                 // 1 at birth, 0 at the end of its lifetime
    bool isDead = false;
    ParticleImagePtr image;
};

}  // namespace pf::particles
