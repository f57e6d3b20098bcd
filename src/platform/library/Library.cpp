/*
 * Finds the game's pictures, sounds and music under one assets directory and prepares SVG text for
 * rasterising. Pictures are read on first request, sized from their root tag and kept in a cache;
 * sound and music lookups only build paths. The directory and the cache are shared by the whole
 * process, so changing the directory also empties the cache.
 */
#include "platform/library/Library.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace pf::library {

namespace {
// Settled on first use: a non-empty environment variable wins, then the path built in, then
// "assets" under the working directory.
std::filesystem::path& dirRef() {
    static std::filesystem::path d = [] {
        if (const char* e = std::getenv("DROVETTA_ASSETS_DIR"); e && *e) return std::filesystem::path(e);
#ifdef DROVETTA_ASSETS_DIR
        return std::filesystem::path(DROVETTA_ASSETS_DIR);
#else
        return std::filesystem::path("assets");
#endif
    }();
    return d;
}

// A map's entries stay put as others are added, so references handed out by picture() hold until
// setAssetsDir() clears it.
std::map<std::string, PictureInfo>& cache() {
    static std::map<std::string, PictureInfo> c;
    return c;
}

// The blank or newline before the name keeps "width" from matching inside "stroke-width". Trailing
// units are ignored ("120px" gives 120), and out is written only on success.
bool attr(const std::string& tag, const char* name, double& out) {
    std::string key = std::string(" ") + name + "=";
    std::size_t p = tag.find(key);
    if (p == std::string::npos) {
        key = std::string("\n") + name + "=";
        p = tag.find(key);
        if (p == std::string::npos) return false;
    }
    p += key.size();
    if (p >= tag.size()) return false;
    char q = tag[p];
    if (q != '"' && q != '\'') return false;
    std::size_t e = tag.find(q, p + 1);
    if (e == std::string::npos) return false;
    std::string v = tag.substr(p + 1, e - p - 1);
    char* end = nullptr;
    double d = std::strtod(v.c_str(), &end);
    if (end == v.c_str() || !std::isfinite(d)) return false;
    out = d;
    return true;
}
}  // namespace

std::filesystem::path assetsDir() { return dirRef(); }
void setAssetsDir(std::filesystem::path dir) {
    dirRef() = std::move(dir);
    cache().clear();
}

bool parseSvgHeader(const std::string& svg, double& w, double& h, double& ox, double& oy) {
    std::size_t p = svg.find("<svg");
    if (p == std::string::npos) return false;
    std::size_t e = svg.find('>', p);
    if (e == std::string::npos) return false;
    std::string tag = svg.substr(p, e - p);
    // attr() accepts only a blank or a newline before a name.
    for (char& c : tag)
        if (c == '\t' || c == '\r') c = ' ';
    if (!attr(tag, "width", w) || !attr(tag, "height", h) || w <= 0 || h <= 0) return false;
    // The offsets are optional: attr() leaves these zeros when one is missing.
    ox = oy = 0;
    attr(tag, "data-ox", ox);
    attr(tag, "data-oy", oy);
    return true;
}

std::string svgSizedTo(const std::string& svg, int w, int h) {
    const std::size_t p = svg.find("<svg");
    const std::size_t e = p == std::string::npos ? p : svg.find('>', p);
    if (e == std::string::npos) return svg;
    // The root's attributes but its size and aspect rule; its box kept as its view box.
    std::string tag = "<svg", box;
    double bw = 0, bh = 0, ox = 0, oy = 0;
    if (!parseSvgHeader(svg, bw, bh, ox, oy)) return svg;
    std::size_t i = p + 4;
    // For a self-closing root the slash stays in the tail copied at the end.
    const std::size_t end = svg[e - 1] == '/' ? e - 1 : e;
    while (i < end) {
        std::size_t n0 = svg.find_first_not_of(" \t\r\n", i);
        if (n0 == std::string::npos || n0 >= end) break;
        std::size_t eq = svg.find('=', n0);
        if (eq == std::string::npos || eq >= end) break;
        std::size_t q = svg.find_first_of("\"'", eq);
        if (q == std::string::npos || q >= end) break;
        std::size_t q1 = svg.find(svg[q], q + 1);
        if (q1 == std::string::npos || q1 >= end) break;
        std::string name = svg.substr(n0, svg.find_first_of(" \t\r\n=", n0) - n0);
        if (name == "viewBox") box = svg.substr(q + 1, q1 - q - 1);
        else if (name != "width" && name != "height" && name != "preserveAspectRatio") tag += " " + svg.substr(n0, q1 + 1 - n0);
        i = q1 + 1;
    }
    // Without a view box the new size would crop or pad the drawing, not scale it. A 100 x 50
    // picture gets "0 0 100 50"; at 33 x 17 it is then scaled by 0.33 across and 0.34 down.
    if (box.empty()) {
        std::ostringstream b;
        b.precision(17);
        b << "0 0 " << bw << " " << bh;
        box = b.str();
    }
    tag += " width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" viewBox=\"" + box +
           "\" preserveAspectRatio=\"none\"";
    return svg.substr(0, p) + tag + svg.substr(end);
}

const PictureInfo& picture(const std::string& name) {
    auto& c = cache();
    auto it = c.find(name);
    if (it != c.end()) return it->second;
    PictureInfo info;
    info.name = name;
    std::ifstream in(assetsDir() / "images" / (name + ".svg"), std::ios::binary);
    if (in) {
        std::stringstream ss;
        ss << in.rdbuf();
        info.svg = ss.str();
        info.found = parseSvgHeader(info.svg, info.width, info.height, info.originX, info.originY);
    }
    // Also reached when the file exists but its header is unusable, where parsing may already have
    // set a width. The failure is cached too, so the disk isn't tried again.
    if (!info.found) {
        info.width = info.height = 16;
        info.originX = info.originY = 0;
        info.svg.clear();
    }
    return c.emplace(name, std::move(info)).first->second;
}

// Loads and caches the picture, while hasSound() asks the disk each time.
bool hasPicture(const std::string& name) { return picture(name).found; }

std::filesystem::path soundPath(const std::string& name) { return assetsDir() / "sounds" / (name + ".wav"); }
bool hasSound(const std::string& name) { return std::filesystem::exists(soundPath(name)); }

std::filesystem::path musicPath(const std::string& relative) {
    std::filesystem::path p(relative);
    // "assets/x.mp3" names a file beside the library.
    if (!p.empty() && p.begin()->string() == "assets") p = p.lexically_relative("assets");
    return assetsDir() / p;
}

}  // namespace pf::library
