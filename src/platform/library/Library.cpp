/*
 * Resolves pictures, sounds and music to files under one assets folder. picture loads an SVG, gets
 * its size from parseSvgHeader and caches the result, found or not, until setAssetsDir empties the
 * cache. Sounds are looked up on disk at each call. The folder and the cache are shared state
 * without a lock, so calls must not overlap between threads.
 */
#include "platform/library/Library.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace pf::library {

namespace {
// A non-empty environment variable wins, then the path set at build time, then "assets" under the
// working directory. The choice is made once, at first use.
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

std::map<std::string, PictureInfo>& cache() {
    static std::map<std::string, PictureInfo> c;
    return c;
}

// The space or newline before the name keeps "width" from matching inside "stroke-width". strtod
// takes the leading number, so "40px" gives 40. On failure out is left as it was.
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
    // This ends the life of every reference that picture has returned.
    cache().clear();
}

bool parseSvgHeader(const std::string& svg, double& w, double& h, double& ox, double& oy) {
    std::size_t p = svg.find("<svg");
    if (p == std::string::npos) return false;
    std::size_t e = svg.find('>', p);
    if (e == std::string::npos) return false;
    std::string tag = svg.substr(p, e - p);
    // attr looks only for a space or a newline before a name, so other white space is made a space
    // first.
    for (char& c : tag)
        if (c == '\t' || c == '\r') c = ' ';
    if (!attr(tag, "width", w) || !attr(tag, "height", h) || w <= 0 || h <= 0) return false;
    ox = oy = 0;
    // The origin is optional: a failed attr leaves the 0 set above.
    attr(tag, "data-ox", ox);
    attr(tag, "data-oy", oy);
    return true;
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
    // An SVG without a usable size counts as missing too. parseSvgHeader may have filled in part
    // of the values, so all are reset.
    if (!info.found) {
        info.width = info.height = 16;
        info.originX = info.originY = 0;
        info.svg.clear();
    }
    // Map entries do not move when others are added, so the reference stays valid until the cache
    // is cleared.
    return c.emplace(name, std::move(info)).first->second;
}

bool hasPicture(const std::string& name) { return picture(name).found; }

std::filesystem::path soundPath(const std::string& name) { return assetsDir() / "sounds" / (name + ".wav"); }
bool hasSound(const std::string& name) { return std::filesystem::exists(soundPath(name)); }

std::filesystem::path musicPath(const std::string& relative) {
    std::filesystem::path p(relative);
    // "assets/x.mp3" names a file beside the library.
    if (!p.empty() && p.begin()->string() == "assets") p = p.lexically_relative("assets");
    // An absolute path replaces the assets folder altogether, as operator/ does for paths.
    return assetsDir() / p;
}

}  // namespace pf::library
