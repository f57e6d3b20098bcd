#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace pf {

// A picture of the application's library: natural size and reference point in stage units.
struct PictureInfo {
    std::string name;
    double width = 0, height = 0;
    double originX = 0, originY = 0;
    bool found = false;
    std::string svg;  // the document, rasterised on demand at the needed scale
};

// Pictures (assets/images/<Name>.svg) and sounds (assets/sounds/<Name>.wav) by name.
namespace library {

std::filesystem::path assetsDir();
void setAssetsDir(std::filesystem::path dir);  // tests and tools may point elsewhere

// Missing pictures come back with found = false and a small placeholder size.
const PictureInfo& picture(const std::string& name);
bool hasPicture(const std::string& name);
std::filesystem::path soundPath(const std::string& name);
bool hasSound(const std::string& name);
std::filesystem::path musicPath(const std::string& relative);  // "assets/muz1.mp3"

// Reads width, height and data-ox / data-oy from an SVG's root element.
bool parseSvgHeader(const std::string& svg, double& w, double& h, double& ox, double& oy);
// The document with its root made w x h pixels and its box stretched onto them: rasterised, it
// fills exactly that size (SDL_image keeps a document's aspect, so a size rounded on one side
// shrinks the other).
std::string svgSizedTo(const std::string& svg, int w, int h);

}  // namespace library
}  // namespace pf
