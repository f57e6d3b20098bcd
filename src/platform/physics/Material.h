#pragma once
// Surface and bulk properties of a shape. The presets are the ones every tuned constant of the
// game assumes; a level may change single fields of a copy (e.g. rubber wheels with more grip).

namespace pf::phys {

struct Material {
    double elasticity = 0.0;       // restitution of a contact is the mean of both, clamped to [0, 1]
    double dynamicFriction = 1.0;  // used while the surfaces slide
    double staticFriction = 2.0;   // used while they stick
    double density = 1.0;          // mass = area (px^2) * density / 1000
    double rollingFriction = 0.001;

    static Material defaults() { return {0.0, 1.0, 2.0, 1.0, 0.001}; }
    static Material wood() { return {0.4, 0.2, 0.38, 0.7, 0.005}; }
    static Material steel() { return {0.2, 0.57, 0.74, 7.8, 0.001}; }
    static Material ice() { return {0.3, 0.03, 0.1, 0.9, 0.0001}; }
    static Material rubber() { return {0.8, 1.0, 1.4, 1.5, 0.01}; }
    static Material glass() { return {0.4, 0.4, 0.94, 2.6, 0.002}; }
    static Material sand() { return {-1.0, 0.45, 0.6, 1.6, 16.0}; }

    bool operator==(const Material&) const = default;
};

}  // namespace pf::phys
