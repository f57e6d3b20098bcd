#pragma once
#include <functional>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "platform/input/Input.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;

namespace pf {

class RenderContext;
class ManualClock;

struct AppOptions {
    bool headless = false;  // software renderer into an 800 x 450 surface, no window
    bool audio = true;
    // 0 x 0: the largest 16:9 window the display's usable area holds.
    int windowW = 0, windowH = 0;
    std::string title = "Drovetta";
    // A frame that changed nothing on the display trees is not drawn again. Unset: so in a
    // window; headless every frame is drawn (the runner times each one).
    std::optional<bool> skipUnchangedFrames;
};

// Whether a window is drawn with SDL's software renderer onto its surface in place of OpenGL, by
// the renderer OpenGL names (GL_RENDERER) when asked at start-up: a software rasteriser (Mesa's
// llvmpipe, softpipe, swrast) fills and blends every pixel on the CPU across a pool of threads,
// which costs several times what SDL's own blitter does. An empty name (OpenGL did not start) is
// drawn in software too: an OpenGL window would fail or take the game down with it.
bool drawWithSoftwareRenderer(const std::string& openGlRenderer);
// Whether SDL's video driver of this name shows a window (not its offscreen or dummy driver).
bool showsWindow(const char* videoDriver);

// The window, the main loop and the frame: input, timers, tweens, frame handlers, render.
class App {
public:
    explicit App(const AppOptions& opt);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static App* instance();

    Stage& stage() { return *_stage; }
    std::shared_ptr<Stage> stagePtr() { return _stage; }
    Input& input() { return *_input; }
    RenderContext& renderer() { return *_rc; }
    bool headless() const { return _opt.headless; }

    // One frame; on the manual clock it first advances 1/60 s.
    void frame();
    void runFrames(int n);
    // The real loop at 60 frames per second until quit.
    int run();
    void quit() { _quit = true; }
    bool quitting() const { return _quit; }

    bool saveScreenshot(const std::string& pngPath);
    ManualClock* manualClock() { return _manual.get(); }
    double lastUpdateMs() const { return _lastUpdateMs; }
    double lastRenderMs() const { return _lastRenderMs; }
    long frameCount() const { return _frames; }
    // Frames drawn and presented (frames that changed nothing are skipped in a window).
    long drawnFrames() const { return _drawn; }
    // Frames of those that drew again only the parts of the picture that changed (in a window
    // with an accelerated renderer).
    long partialFrames() const { return _partial; }

    static constexpr double FRAME_MS = 1000.0 / 60.0;

private:
    void openWindow();
    void drawStage(const DisplayObject* cover, const SDL_Rect& stageRect, const SDL_Rect* clip);
    void pumpEvents();
    void render();
    bool toStage(double px, double py, double& sx, double& sy) const;

    AppOptions _opt;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdl = nullptr;
    bool _softwareWindow = false;  // SDL's software renderer on a window: its surface is kept
    SDL_Surface* _surface = nullptr;
    std::unique_ptr<RenderContext> _rc;
    std::shared_ptr<Stage> _stage;
    std::unique_ptr<Input> _input;
    std::shared_ptr<ManualClock> _manual;
    bool _quit = false;
    double _scale = 1;
    double _lastUpdateMs = 0, _lastRenderMs = 0;
    long _frames = 0, _drawn = 0;
    bool _skipUnchanged = false;
    bool _mustDraw = true;  // the window lost or resized its picture
    std::uint64_t _drawnChange = 0;
    // Partial redraw: what the last frame drew, and a canvas that keeps the window's picture.
    std::vector<RenderContext::DrawNote> _lastNotes;
    bool _fullDraw = true, _canvasValid = false, _partialRedraw = false;
    bool _softwareGl = false;  // OpenGL would draw in software: SDL's software renderer instead
    int _lastOw = 0, _lastOh = 0;
    SDL_Texture* _canvas = nullptr;
    long _partial = 0;
};

}  // namespace pf
