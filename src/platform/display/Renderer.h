#pragma once
#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/display/Matrix.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;
struct SDL_Color;
typedef struct _TTF_Font TTF_Font;

namespace pf {

class DisplayObject;
struct PictureInfo;

struct TextStyle {
    double size = 12;
    bool bold = false;
    std::uint32_t color = 0;
};

// Draws display trees with SDL_Renderer. Pictures are rasterised from SVG at the scale they
// are shown at, text is rendered through SDL_ttf, filters are baked on the CPU; all cached.
// The software path's pixel work (fills, blends onto the window, stretches, faded and turned
// copies) is in SoftwareDraw.cpp.
class RenderContext {
public:
    explicit RenderContext(SDL_Renderer* r);
    ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    SDL_Renderer* sdl() const { return _r; }
    double stageScale() const { return _stageScale; }
    void setStageScale(double s) { _stageScale = s > 0 ? s : 1; }
    Matrix base() const { return Matrix::scale(_stageScale, _stageScale); }

    void fillPolygon(const std::vector<Point>& pts, const Matrix& m, std::uint32_t rgb, double alpha);
    // An upright ellipse in software, by its own outline rather than its polygon: a snowflake is
    // two of them. False: not drawn, fill its polygon instead.
    bool fillEllipse(double cx, double cy, double rx, double ry, const Matrix& m, std::uint32_t rgb, double alpha);
    void strokePolyline(const std::vector<Point>& pts, const Matrix& m, double thickness, std::uint32_t rgb,
                        double alpha);
    // Draws a texture onto the local rectangle `dst` under m.
    void drawTexture(SDL_Texture* tex, const Rect& dst, const Matrix& m, double alpha,
                     std::uint32_t colorMod = 0xFFFFFF);
    void drawPicture(const PictureInfo& pic, const Matrix& m, double alpha);
    void drawPixels(const std::uint32_t* rgba, int w, int h, std::uint64_t version, const void* key,
                    const Rect& dst, const Matrix& m, double alpha);
    // Text of one line set; returns its size in stage units through w/h.
    SDL_Texture* textTexture(const std::string& text, const TextStyle& st, double rasterScale, int& pw, int& ph);
    TTF_Font* font(int px, bool bold);
    void measureText(const std::string& text, const TextStyle& st, double& w, double& h);

    void renderFiltered(DisplayObject& obj, const Matrix& m, double alpha);

    // Whether the picture, drawn under m, fills the stage with no see-through pixel.
    bool picturePaintsStage(const PictureInfo& pic, const Matrix& m);
    // Drawing before `cover` (an object that paints the whole stage) is skipped: objects that are
    // neither it nor hold it draw nothing until it is reached.
    void setCover(const DisplayObject* cover);
    const DisplayObject* cover() const { return _cover; }
    bool underCover() const { return _cover != nullptr; }
    bool holdsCover(const DisplayObject* o) const;
    void reachCover() { _cover = nullptr; }
    // While the cover draws, its copy onto a software window waits for the next draw, so that
    // what that draw's opaque stretches paint over is not copied first. Drawn at the latest
    // when the stage is done.
    void coverDrawing(bool on) { _coverDrawing = on; }
    void flushCover() { flushCover(nullptr, 0, 0); }

    // Drops cached textures of objects that no longer exist and stale rasterisations.
    void endFrame();

    // Recording: draws are noted (what, and the pixels they touch) instead of made, so that two
    // frames can be compared and only the pixels that differ drawn again.
    struct DrawNote {
        std::size_t what = 0;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels touched, half-open
    };
    void startRecording() {
        _recording = true;
        _notes.clear();
    }
    std::vector<DrawNote> stopRecording() {
        _recording = false;
        return std::move(_notes);
    }
    // Work done for filters so far: read-backs of rendered content, glow halos blurred.
    std::size_t readBacks() const { return _readBacks; }
    std::size_t halosBaked() const { return _halosBaked; }
    std::size_t basesBaked() const { return _basesBaked; }
    std::size_t filterPicturesKept() const;

private:
    SDL_Texture* pictureTexture(const PictureInfo& pic, double scale, int& tw, int& th);
    // Software only: the picture rasterised at the very size it is shown at, once it was shown
    // at that scale the frame before too; null while the scale moves (the quarter-octave raster
    // serves then).
    SDL_Texture* exactPictureTexture(const PictureInfo& pic, double scale, int& tw, int& th);
    // The raster drawPicture shows under m.
    SDL_Texture* shownPicture(const PictureInfo& pic, const Matrix& m, int& tw, int& th);
    SDL_Texture* rasterised(const PictureInfo& pic, int sizeKey, int w, int h, int& tw, int& th);
    static constexpr int EXACT_KEY = 1 << 20;  // size keys of exact rasters, above the quarter octaves
    std::map<std::pair<std::string, int>, std::uint64_t> _seenAt;  // exact scales asked for, by frame
    std::unordered_set<SDL_Texture*> _exact;                        // textures of exact rasters
    void markExact(SDL_Texture* tex, bool exact) {
        if (exact) _exact.insert(tex);
        else _exact.erase(tex);
    }
    static double scaleOf(const Matrix& m);
    // Software only: m without its turn when the turn moves no corner of d by half a pixel;
    // the blitter copies upright rectangles many times faster than it fills turned ones.
    Matrix straightened(const Matrix& m, const Rect& d) const;
    // A texture of the surface's pixels, noting whether it is opaque.
    SDL_Texture* textureFrom(SDL_Surface* s);
    void pixelsChanged(SDL_Texture* tex, const std::uint32_t* rgba, int w, int h);
    SDL_Texture* fadedTexture(SDL_Texture* tex, std::uint8_t alpha);
    // Software: a turned (or stretched, blended) texture sampled onto a texture of its own and
    // copied upright, since SDL fills turned triangles and stretches blended copies pixel by
    // pixel through its slowest blenders. False: not drawn.
    bool drawTurned(SDL_Texture* tex, const Rect& d, const Matrix& m, SDL_Color c);
    // Software: the pixels whose centres lie inside the outline (even-odd), filled as rectangles.
    void fillSpans(const Point* pts, std::size_t n, SDL_Color c);
    std::vector<SDL_Rect> _spans;
    void fillRects(SDL_Color c);  // _spans, in c
    std::vector<double> _crossings;
    std::vector<Point> _outline;  // a polygon's points on the target
    SDL_Rect drawArea() const;  // the target's pixels within the clip
    struct Scratch {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
    };
    std::map<std::uint32_t, Scratch> _scratch;  // by pixel format
    // A turned picture as drawn: the texture and its content stamp, the snapped turn and scale
    // (fixed point), and its tint.
    struct TurnKey {
        SDL_Texture* tex = nullptr;
        std::uint64_t stamp = 0;
        std::int64_t a = 0, b = 0, c = 0, d = 0;
        std::uint32_t tint = 0;
        auto operator<=>(const TurnKey&) const = default;
    };
    // A picture cut into stretches of whole bands of rows: clear ones are left out, opaque
    // ones copied without blending, the rest blended.
    struct Runs {
        static constexpr int BAND = 16, CHUNK = 32;
        static constexpr long LARGE = 40000;  // pixels: smaller pictures are copied whole
        // A kept turned copy is cut once and drawn many times: a thin plank's box is mostly clear.
        static constexpr long KEPT_TURN = 4096;
        enum Kind : std::uint8_t { Clear, Copy, Blend };
        struct Run {
            int x = 0, y = 0, w = 0, h = 0;
            Kind kind = Blend;
        };
        std::uint64_t stamp = 0;
        std::vector<Run> runs;
        bool worth = false;
    };
    std::unordered_map<SDL_Texture*, Runs> _runs;
    static Runs runsIn(const std::uint8_t* pixels, int pitch, int w, int h, int alphaByte);
    const Runs* runsOf(SDL_Texture* tex);
    bool drawInRuns(SDL_Texture* tex, int x, int y);  // false: not drawn
    void drawRuns(SDL_Texture* tex, const Runs& runs, int x, int y);
    SDL_Surface* windowPixels();  // the window's, when drawing straight onto them is sound
    struct PendingCover {
        SDL_Texture* tex = nullptr;
        int x = 0, y = 0, w = 0, h = 0;           // where it goes
        int ax = 0, ay = 0, aw = 0, ah = 0;       // the clip it was drawn in
    } _pendingCover;
    bool _coverDrawing = false;
    std::vector<std::pair<int, int>> _coverSkip;
    bool deferCover(SDL_Texture* tex, double x, double y, double w, double h);
    void flushCover(const Runs* next, int x, int y);
    bool blendOnWindow(SDL_Rect* rects, std::size_t n, SDL_Color c);  // false: not drawn
    // Part `from` of a picture blended one to one at (x, y), as SDL blends it; false: not drawn.
    bool blendOnWindow(SDL_Texture* tex, const SDL_Rect& from, int x, int y);
    void blendCopy(SDL_Texture* tex, const SDL_Rect& from, int x, int y);  // onto the window if it can
    struct TurnedTex {
        SDL_Texture* tex = nullptr;
        int x = 0, y = 0, w = 0, h = 0;  // its box about the picture's origin
        std::uint64_t lastUse = 0;
        Runs runs;  // a large copy's, drawn in stretches when worth it
    };
    // The texels of a picture that are not clear, by content stamp.
    struct SeenPart {
        std::uint64_t stamp = 0;
        int x = 0, y = 0, w = 0, h = 0;
    };
    std::unordered_map<SDL_Texture*, SeenPart> _seen;
    SDL_Rect seenPart(SDL_Texture* tex, const std::uint32_t* px, int pitch, int w, int h, int alphaByte);
    std::map<TurnKey, TurnedTex> _turned;       // turns held since the frame before
    std::map<TurnKey, std::uint64_t> _turnSeen;  // turns drawn, by frame
    struct TurnFamily {
        SDL_Texture* tex = nullptr;
        std::uint64_t stamp = 0;
        std::uint32_t tint = 0;
        auto operator<=>(const TurnFamily&) const = default;
    };
    std::map<TurnFamily, std::uint64_t> _keptFamily;  // pictures whose turned copy was kept, by frame
    // Copies to take over, with the frame each was given up: a turn may hold for a few frames
    // before the next one comes to take its copy.
    std::multimap<std::tuple<std::uint32_t, int, int>, std::pair<SDL_Texture*, std::uint64_t>> _turnPool;
    static constexpr std::uint64_t SPARE_TURN_FRAMES = 30;
    static constexpr std::size_t SPARE_TURNS = 8;
    static constexpr long SPARE_TURN_PIXELS = 1L << 21;
    SDL_Texture* turnedTexture(std::uint32_t format, int w, int h);
    // Software: the format of pictures with see-through pixels, and of opaque ones.
    std::uint32_t _format = 0, _opaqueFormat = 0;
    bool ownFormat(std::uint32_t f) const;  // one the textures are made in
    void destroyTexture(SDL_Texture* tex);

    SDL_Renderer* _r;
    bool _software = false;
    // Software rendering makes textures it can read back (for see-through copies) by locking.
    int readableAccess() const { return _software ? 1 /* SDL_TEXTUREACCESS_STREAMING */ : 0; }
    std::unordered_map<SDL_Texture*, bool> _opaque;  // no see-through pixel: copied without blending
    bool isOpaque(SDL_Texture* tex) const;
    struct FadedTex {
        SDL_Texture* tex = nullptr;
        std::uint64_t lastUse = 0;
    };
    // Copies with their alpha scaled: the software blitter's modulated path is many times slower.
    std::map<std::pair<SDL_Texture*, std::uint8_t>, FadedTex> _faded;
    double _stageScale = 1;
    struct PicTex {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        std::uint64_t lastUse = 0;
    };
    std::map<std::pair<std::string, int>, PicTex> _pics;
    struct TextTex {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        std::uint64_t lastUse = 0;
    };
    std::map<std::tuple<std::string, int, bool, std::uint32_t>, TextTex> _texts;
    std::map<std::pair<int, bool>, TTF_Font*> _fonts;
    // A filtered object: its content read back once, the filters but a closing outer glow applied
    // on the CPU (colour matrices alone on the content box, others on the padded canvas), and the
    // glow's halo baked per blur radius (the glow's alpha is drawn, not baked), so a pulsing glow
    // costs no read-back and no new texture once its halos exist.
    struct FilterTex {
        SDL_Texture* tex = nullptr;
        std::size_t contentSig = 0, baseSig = 0;
        double shownX = 0, shownY = 0;  // the upright scales it was last shown at (0: turned)
        int cw = 0, ch = 0;
        int bx = 0, by = 0, w = 0, h = 0;    // the base's box in bake pixels
        std::vector<std::uint32_t> content;  // RGBA of the unfiltered content
        std::vector<float> baseAlpha;        // coverage of the filtered base (its box), for halos
        // Bases of the same content under other filter values, kept a while: a blur tweened over
        // and over comes round to the same radii.
        struct Spare {
            std::size_t sig = 0;
            SDL_Texture* tex = nullptr;
            int bx = 0, by = 0, w = 0, h = 0;
            std::vector<float> baseAlpha;
            std::uint64_t lastUse = 0;
        };
        std::vector<Spare> spares;
        struct Halo {
            SDL_Texture* tex = nullptr;
            std::uint64_t lastUse = 0;
        };
        std::map<std::tuple<std::size_t, int, int, double, std::uint32_t>, Halo> halos;
        std::uint64_t lastUse = 0;
    };
    void dropFiltered(FilterTex& e);
    SDL_Texture* uploadRgba(SDL_Texture* reuse, const std::vector<std::uint32_t>& px, int w, int h);
    std::size_t _readBacks = 0, _halosBaked = 0, _basesBaked = 0;
    bool _recording = false;
    std::vector<DrawNote> _notes;
    // A texture's content stamp: new for every texture made or filled, so a reused address never
    // passes for the old picture.
    std::unordered_map<SDL_Texture*, std::uint64_t> _stamp;
    std::uint64_t _lastStamp = 0;
    void stamp(SDL_Texture* tex) {
        if (tex) _stamp[tex] = ++_lastStamp;
    }
    void note(std::size_t what, const Point* pts, std::size_t n, double margin);
    const DisplayObject* _cover = nullptr;
    std::vector<const DisplayObject*> _coverPath;
    static constexpr std::uint64_t HALO_FRAMES = 180;
    static constexpr std::size_t MAX_SPARES = 16, SPARE_BYTES = 2 << 20;
    std::unordered_map<const void*, FilterTex> _filtered;
    struct PixTex {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        std::uint64_t version = ~0ULL;
        std::uint64_t lastUse = 0;
    };
    std::unordered_map<const void*, PixTex> _pixels;
    std::uint64_t _frame = 1;
};

std::string fontPath(bool bold);

// What a turned sample's bytes are scaled by (255: kept), and bits set in every sample taken.
struct Tint {
    std::uint8_t mod[4] = {255, 255, 255, 255};
    std::uint32_t fill = 0;
    bool swap02 = false;  // bytes 0 and 2 change places (RGBA to BGRA), before the scaling
};
// A colour blended over rectangles of an XRGB image as SDL's software renderer blends it
// (the colour premultiplied, then each channel d * (255 - a) / 255 + c; the spare byte cleared).
void blendRects(std::uint8_t* pixels, int pitch, const SDL_Rect* rects, std::size_t n, SDL_Color c);
// A row of ARGB pixels blended over a row of an XRGB image as SDL's software blitter blends them.
void blendRow(const std::uint32_t* src, std::uint32_t* dst, int n);
// Samples of a 32-bit picture (w x h, `pitch` pixels a row) at the centres of the target pixels
// x0..x0+bw, y0..y0+bh, which `toTexel` maps into texel space: the nearest texel, or (linear) the
// four about the centre mixed by their distances, byte by byte, as SDL's linear scale mode mixes
// them (the edge texels stand in for those beyond the edge); a pixel whose centre falls outside
// the picture is clear (all zero).
void sampleTurned(const std::uint32_t* src, int pitch, int w, int h, const Matrix& toTexel, int x0, int y0, int bw,
                  int bh, std::uint32_t* dst, int dstPitch, const Tint& tint, bool linear);

// The pixels (within stage) whose draws differ between two frames' notes, as a few rectangles;
// false when so much changed that drawing everything is as cheap.
bool changedPixels(const std::vector<RenderContext::DrawNote>& was, const std::vector<RenderContext::DrawNote>& now,
                   const SDL_Rect& stage, std::vector<SDL_Rect>& out);

}  // namespace pf
