#include "platform/display/TextField.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace pf {

namespace {
constexpr double GUTTER = 2;

// The two measuring fonts live for the whole run and are closed at exit.
struct MeasureFonts {
    std::map<bool, TTF_Font*> byBold;
    ~MeasureFonts() {
        if (!TTF_WasInit()) return;  // after TTF_Quit closing would touch a freed library
        for (auto& [bold, f] : byBold)
            if (f) TTF_CloseFont(f);
    }
};

TTF_Font* measureFont(bool bold) {
    static MeasureFonts fonts;
    auto it = fonts.byBold.find(bold);
    if (it != fonts.byBold.end()) return it->second;
    if (!TTF_WasInit()) TTF_Init();
    TTF_Font* f = TTF_OpenFont(fontPath(bold).c_str(), 100);
    fonts.byBold[bold] = f;
    return f;
}

std::vector<std::string> splitHard(const std::string& t) {
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < t.size(); ++i) {
        char c = t[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
            out.emplace_back();
        } else {
            out.back().push_back(c);
        }
    }
    return out;
}
}  // namespace

void measureTextLine(const std::string& s, const TextFormat& f, double& w, double& h) {
    TTF_Font* font = measureFont(f.bold);
    int iw = 0, ih = 0;
    if (font) {
        if (!s.empty()) TTF_SizeUTF8(font, s.c_str(), &iw, &ih);
        ih = TTF_FontHeight(font);
    }
    w = iw * f.size / 100.0;
    h = ih * f.size / 100.0;
}

TextField::TextField() = default;
TextField::TextField(double w, double h) : _w(w), _h(h) {}

void TextField::setText(const std::string& t) {
    if (t == _text) return;
    _text = t;
    _layoutDirty = true;
    ++_version;
    markChanged();
}

void TextField::setFormat(const TextFormat& f) {
    _fmt = f;
    _layoutDirty = true;
    ++_version;
    markChanged();
}

void TextField::setWidth(double w) {
    if (std::isfinite(w) && w >= 0) {
        _w = w;
        _layoutDirty = true;
        ++_version;
        markChanged();
    }
}
void TextField::setHeight(double h) {
    if (std::isfinite(h) && h >= 0) {
        _h = h;
        ++_version;
        markChanged();
    }
}

void TextField::layout(RenderContext*) {
    if (!_layoutDirty) return;
    _layoutDirty = false;
    _lines.clear();
    _lineW.clear();
    double w = 0, h = 0;
    measureTextLine("", _fmt, w, h);
    _lineH = h;
    double maxW = _w - 2 * GUTTER;
    for (auto& hard : splitHard(_text)) {
        if (_fmt.align == TextAlign::Center) hard.erase(0, hard.find_first_not_of(' '));
        if (!_wordWrap) {
            measureTextLine(hard, _fmt, w, h);
            _lines.push_back(hard);
            _lineW.push_back(w);
            continue;
        }
        // Break at blanks where the line would overflow the box.
        std::string cur;
        std::size_t i = 0;
        while (i <= hard.size()) {
            std::size_t sp = hard.find(' ', i);
            if (sp == std::string::npos) sp = hard.size();
            std::string word = hard.substr(i, sp - i);
            std::string trial = cur.empty() ? word : cur + " " + word;
            measureTextLine(trial, _fmt, w, h);
            if (w > maxW && !cur.empty()) {
                measureTextLine(cur, _fmt, w, h);
                _lines.push_back(cur);
                _lineW.push_back(w);
                cur = word;
            } else {
                cur = trial;
            }
            i = sp + 1;
        }
        measureTextLine(cur, _fmt, w, h);
        _lines.push_back(cur);
        _lineW.push_back(w);
    }
}

std::vector<std::string> TextField::lines() {
    layout(nullptr);
    return _lines;
}

Rect TextField::linePlace(std::size_t i) const {
    const double w = _lineW[i];
    double x = GUTTER;
    if (_fmt.align == TextAlign::Center) x = (_w - w) / 2;
    else if (_fmt.align == TextAlign::Right) x = _w - GUTTER - w;
    return {x, GUTTER + _lineH * static_cast<double>(i), w, _lineH};
}

Rect TextField::lineBounds(std::size_t i) {
    layout(nullptr);
    if (i >= _lines.size()) return {};
    Rect r = linePlace(i);
    const std::size_t lead = std::min(_lines[i].find_first_not_of(' '), _lines[i].size());
    double bw = 0, bh = 0;
    if (lead > 0) measureTextLine(_lines[i].substr(0, lead), _fmt, bw, bh);
    return {r.x + bw, r.y, r.w - bw, r.h};
}

double TextField::textWidth() {
    layout(nullptr);
    double m = 0;
    for (double w : _lineW) m = std::fmax(m, w);
    return m;
}

double TextField::textHeight() {
    layout(nullptr);
    return _lineH * static_cast<double>(_lines.size());
}

std::size_t TextField::drawSignature() const { return baseSignature() ^ (_version * 0x9e3779b97f4a7c15ULL); }

void TextField::renderContent(RenderContext& rc, const Matrix& m, double alpha) {
    layout(&rc);
    double scale = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    if (scale <= 0) return;
    TextStyle st{_fmt.size, _fmt.bold, _fmt.color};
    for (std::size_t i = 0; i < _lines.size(); ++i) {
        Rect r = linePlace(i);
        if (r.y > _h) break;  // the box clips what does not fit
        if (_lines[i].empty()) continue;
        // Drawn at the width it was laid out at: hinting makes a font a little wider or narrower
        // at each pixel size, and the line must stay inside the box it was measured for. Within a
        // pixel of it, a raster keeps its own width, centred: a software blitter copies it one to
        // one many times faster than it resamples it.
        auto placed = [&](int pw, int ph) {
            Rect p{r.x, r.y, r.w > 0 ? r.w : pw / scale, ph / scale};
            if (std::abs(p.w * scale - pw) <= 1) {
                p.x += (p.w - pw / scale) / 2;
                p.w = pw / scale;
            }
            return p;
        };
        if (_fmt.outline) {
            // The rim: the line in the outline colour, a pixel off along the four diagonals
            // (which cover the sides too at text sizes, at half the cost of eight).
            int ow = 0, oh = 0;
            TextStyle os{_fmt.size, _fmt.bold, *_fmt.outline};
            if (SDL_Texture* rim = rc.textTexture(_lines[i], os, scale, ow, oh)) {
                const Rect o = placed(ow, oh);
                const double d = 1 / scale;
                for (int dx = -1; dx <= 1; dx += 2)
                    for (int dy = -1; dy <= 1; dy += 2)
                        rc.drawTexture(rim, Rect{o.x + dx * d, o.y + dy * d, o.w, o.h}, m, alpha);
            }
        }
        int pw = 0, ph = 0;
        SDL_Texture* tex = rc.textTexture(_lines[i], st, scale, pw, ph);
        if (!tex) continue;
        rc.drawTexture(tex, placed(pw, ph), m, alpha);
    }
}

}  // namespace pf
