#include "platform/app/App.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#ifdef __unix__
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "platform/display/Renderer.h"
#include "platform/sound/Sound.h"
#include "platform/time/Clock.h"
#include "platform/time/Timer.h"
#include "platform/tween/Tween.h"

namespace pf {

namespace {
App* gApp = nullptr;

double msSince(Uint64 t0) {
    return static_cast<double>(SDL_GetPerformanceCounter() - t0) * 1000.0 / SDL_GetPerformanceFrequency();
}

int keyCodeOf(SDL_Keycode k) {
    // The phone's back key; letters as their upper-case codes.
    if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) return Input::BACK_KEY;
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<int>(k - SDLK_a + 'A');
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<int>(k);
    if (k == SDLK_SPACE) return 32;
    if (k == SDLK_LEFT) return 37;
    if (k == SDLK_UP) return 38;
    if (k == SDLK_RIGHT) return 39;
    if (k == SDLK_DOWN) return 40;
    return static_cast<int>(k & 0xFFFF);
}

bool renderDriverAsked() {
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return asked && *asked;
}

#ifdef __unix__
// The renderer OpenGL names (GL_RENDERER), asked in a child process before SDL starts here: a
// software rasteriser's tens of megabytes come and go with the child instead of staying in the
// game's peak memory. False when the child cannot be started; an empty name when OpenGL did not
// start in it.
bool askOpenGlRenderer(std::string& name) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        using GetString = const unsigned char*(SDLCALL*)(unsigned);
        const char* got = nullptr;
        if (SDL_Init(SDL_INIT_VIDEO) == 0) {
            SDL_Window* w = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            SDL_GLContext c = w ? SDL_GL_CreateContext(w) : nullptr;
            auto getString = c ? reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")) : nullptr;
            if (getString) got = reinterpret_cast<const char*>(getString(0x1F01 /* GL_RENDERER */));
        }
        const size_t n = got ? std::min<size_t>(std::strlen(got), 255) : 0;
        _exit(write(fds[1], got ? got : "", n) == static_cast<ssize_t>(n) ? 0 : 1);
    }
    close(fds[1]);
    name.clear();
    // The whole name, up to the child's end, within five seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    bool ended = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{fds[0], POLLIN, 0};
        const int r = left.count() > 0 ? poll(&ready, 1, static_cast<int>(left.count())) : 0;
        if (r < 0 && errno == EINTR) continue;
        char buf[256];
        const ssize_t got = r == 1 ? read(fds[0], buf, sizeof buf) : -1;
        if (got <= 0) {
            ended = got == 0;
            break;
        }
        name.append(buf, static_cast<size_t>(got));
    }
    close(fds[0]);
    if (!ended) {
        kill(pid, SIGKILL);
        name.clear();
    }
    waitpid(pid, nullptr, 0);
    return true;
}
#endif

void initVideo() {
    // An X server with no other client resets as the last one leaves (the check for a display
    // and the OpenGL probe each were one), and refuses connections meanwhile: SDL would then
    // fall back to drawing offscreen, and the game would run unseen. With no driver asked for,
    // the real one is waited for a while.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    for (int attempt = 0; attempt <= 30; ++attempt) {
        if (attempt > 0) SDL_Delay(100);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) continue;
        if ((asked && *asked) || showsWindow(SDL_GetCurrentVideoDriver()) || attempt == 30) return;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}
}  // namespace

bool showsWindow(const char* videoDriver) {
    return videoDriver && std::strcmp(videoDriver, "offscreen") != 0 && std::strcmp(videoDriver, "dummy") != 0;
}

bool drawWithSoftwareRenderer(const std::string& openGlRenderer) {
    if (openGlRenderer.empty()) return true;
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (SDL_strcasestr(openGlRenderer.c_str(), soft)) return true;
    return false;
}

App* App::instance() { return gApp; }

App::App(const AppOptions& opt) : _opt(opt) {
    gApp = this;
#if defined(__GLIBC__)
    // Pixel buffers come and go as pictures turn and effects play: buffers from 128 KB up are
    // mapped and given back on release, so the heap does not keep the largest ever seen.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    _skipUnchanged = opt.skipUnchangedFrames.value_or(!opt.headless);
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches come as touches only
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
#ifdef __unix__
    std::string openGl;
    if (!opt.headless && !renderDriverAsked() && askOpenGlRenderer(openGl)) _softwareGl = drawWithSoftwareRenderer(openGl);
#endif
    if (_softwareGl) {
        // No GPU, or no OpenGL at all: SDL's software renderer, its surface put on the window
        // straight (X11's own blit), not through another OpenGL texture.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_Log("Drovetta: OpenGL %s here; drawing with SDL's software renderer",
                openGl.empty() ? "does not start" : "draws in software");
    }
    SDL_Init(opt.headless ? 0 : SDL_INIT_EVENTS);
    if (!opt.headless) initVideo();
    IMG_Init(IMG_INIT_PNG);
    TTF_Init();

    if (opt.headless) {
        _manual = std::make_shared<ManualClock>();
        setClock(_manual);
        _surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(Stage::WIDTH), static_cast<int>(Stage::HEIGHT), 32,
                                                  SDL_PIXELFORMAT_RGBA32);
        _sdl = SDL_CreateSoftwareRenderer(_surface);
    } else {
        setClock(std::make_shared<RealClock>());
        openWindow();
        SDL_DisableScreenSaver();  // keep the device awake while the game runs
    }
    sound::init(opt.audio && !opt.headless);
    _rc = std::make_unique<RenderContext>(_sdl);
    SDL_RendererInfo info;
    _partialRedraw = _window && SDL_GetRendererInfo(_sdl, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE) &&
                     (info.flags & SDL_RENDERER_TARGETTEXTURE);
    _softwareWindow = _window && SDL_GetRendererInfo(_sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    _stage = std::make_shared<Stage>();
    Stage::setCurrent(_stage);
    _input = std::make_unique<Input>(_stage);
}

App::~App() {
    tween::killAll();
    Timer::stopAll();
    _stage->removeChildren();
    _stage->overlay().removeChildren();
    _input.reset();
    if (_canvas) SDL_DestroyTexture(_canvas);
    _rc.reset();
    sound::shutdown();
    if (_sdl) SDL_DestroyRenderer(_sdl);
    if (_surface) SDL_FreeSurface(_surface);
    if (_window) SDL_DestroyWindow(_window);
    Stage::setCurrent(nullptr);
    if (gApp == this) gApp = nullptr;
    setClock(std::make_shared<ManualClock>());
}

namespace {
// The render driver SDL_CreateRenderer(-1) will pick: the hinted one, else the first accelerated.
int chosenRenderDriver() {
    int n = SDL_GetNumRenderDrivers();
    const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    SDL_RendererInfo info;
    for (int i = 0; hint && *hint && i < n; ++i)
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcasecmp(info.name, hint) == 0) return i;
    for (int i = 0; i < n; ++i)
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED)) return i;
    return -1;
}

// The window flag a render driver needs on its window (without it SDL remakes the window).
Uint32 windowFlagFor(int driver) {
    SDL_RendererInfo info;
    if (driver < 0 || SDL_GetRenderDriverInfo(driver, &info) != 0) return 0;
    if (SDL_strncasecmp(info.name, "opengl", 6) == 0) return SDL_WINDOW_OPENGL;
    if (SDL_strcasecmp(info.name, "metal") == 0) return SDL_WINDOW_METAL;
    return 0;
}
}  // namespace

void App::openWindow() {
    // The largest 16:9 window the usable area holds (the stage is shown whole, scaled).
    SDL_Rect area{0, 0, 1280, 720};
    if (SDL_GetDisplayUsableBounds(0, &area) != 0 || area.w <= 0 || area.h <= 0) area = SDL_Rect{0, 0, 1280, 720};
    int w = _opt.windowW, h = _opt.windowH;
    if (w <= 0 || h <= 0) {
        w = std::min(area.w, area.h * 16 / 9);
        h = w * 9 / 16;
    }
    int driver = chosenRenderDriver();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN | windowFlagFor(driver);
    _window = SDL_CreateWindow(_opt.title.c_str(), area.x + (area.w - w) / 2, area.y + (area.h - h) / 2, w, h, flags);
    if (!_window) {
        SDL_Log("Drovetta: cannot open a window: %s", SDL_GetError());
        return;
    }
    _sdl = SDL_CreateRenderer(_window, driver, SDL_RENDERER_ACCELERATED);
    if (!_sdl) _sdl = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    SDL_ShowWindow(_window);
    // Decorations come on top of the size: shrink so the frame also fits the usable area.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (_opt.windowW <= 0 && SDL_GetWindowBordersSize(_window, &top, &left, &bottom, &right) == 0 &&
        (top + bottom > 0 || left + right > 0)) {
        int fw = std::min(area.w - left - right, (area.h - top - bottom) * 16 / 9);
        if (fw < w && fw > 0) {
            SDL_SetWindowSize(_window, fw, fw * 9 / 16);
            SDL_SetWindowPosition(_window, area.x + (area.w - fw - left - right) / 2 + left,
                                  area.y + (area.h - fw * 9 / 16 - top - bottom) / 2 + top);
        }
    }
}

bool App::toStage(double px, double py, double& sx, double& sy) const {
    sx = px / _scale;
    sy = py / _scale;
    return sx >= 0 && sy >= 0 && sx <= Stage::WIDTH && sy <= Stage::HEIGHT;
}

void App::pumpEvents() {
    if (!_window) return;
    SDL_Event ev;
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(_window, &ww, &wh);
    SDL_GetRendererOutputSize(_sdl, &ow, &oh);
    double dpi = ww > 0 ? static_cast<double>(ow) / ww : 1;
    while (SDL_PollEvent(&ev)) {
        double sx = 0, sy = 0;
        switch (ev.type) {
            case SDL_QUIT: _quit = true; break;
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                toStage(ev.button.x * dpi, ev.button.y * dpi, sx, sy);
                _input->pointerDown(Input::MOUSE_ID, sx, sy);
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                toStage(ev.button.x * dpi, ev.button.y * dpi, sx, sy);
                _input->pointerUp(Input::MOUSE_ID, sx, sy);
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
                toStage(ev.motion.x * dpi, ev.motion.y * dpi, sx, sy);
                _input->pointerMove(Input::MOUSE_ID, sx, sy);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                int id = 1 + static_cast<int>(ev.tfinger.fingerId & 0xFFFF);
                toStage(ev.tfinger.x * ow, ev.tfinger.y * oh, sx, sy);
                if (ev.type == SDL_FINGERDOWN) _input->pointerDown(id, sx, sy);
                else if (ev.type == SDL_FINGERUP) _input->pointerUp(id, sx, sy);
                else _input->pointerMove(id, sx, sy);
                break;
            }
            case SDL_KEYDOWN:
                if (!ev.key.repeat) _input->keyDown(keyCodeOf(ev.key.keysym.sym));
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // No pedal stays pressed when the window loses the pointer.
                    for (int id = 0; id < 64; ++id) _input->pointerCancel(id);
                }
                if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SHOWN ||
                    ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_RESTORED)
                    _mustDraw = _fullDraw = true;
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET: _mustDraw = _fullDraw = true; _canvasValid = false; break;
            default: break;
        }
    }
}

void App::drawStage(const DisplayObject* cover, const SDL_Rect& stageRect, const SDL_Rect* clip) {
    SDL_RenderSetClipRect(_sdl, clip ? clip : &stageRect);
    if (!cover) {
        SDL_SetRenderDrawColor(_sdl, 255, 255, 255, 255);
        SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(_sdl, clip ? clip : &stageRect);
    }
    _rc->setCover(cover);
    _stage->renderAll(*_rc);
    SDL_RenderSetClipRect(_sdl, nullptr);
}

void App::render() {
    int ow = static_cast<int>(Stage::WIDTH), oh = static_cast<int>(Stage::HEIGHT);
    if (_window) SDL_GetRendererOutputSize(_sdl, &ow, &oh);
    _scale = std::max(0.05, std::min(ow / Stage::WIDTH, oh / Stage::HEIGHT));
    _rc->setStageScale(_scale);
    SDL_Rect stageRect{0, 0, static_cast<int>(std::lround(Stage::WIDTH * _scale)),
                       static_cast<int>(std::lround(Stage::HEIGHT * _scale))};

    // Note what this frame draws; only the pixels whose draws differ from the last frame's are
    // drawn again, into a picture that outlives the frame.
    // Clipped copies in the software renderer sample textures a little differently from whole
    // ones, so only exact (accelerated) renderers redraw in parts.
    std::vector<SDL_Rect> damage;
    const DisplayObject* cover = nullptr;
    bool full = true;
    if (_partialRedraw) {
        _rc->startRecording();
        cover = _stage->findCover(*_rc);
        _stage->renderAll(*_rc);
        auto notes = _rc->stopRecording();
        full = _fullDraw || ow != _lastOw || oh != _lastOh || !changedPixels(_lastNotes, notes, stageRect, damage);
        _lastNotes = std::move(notes);
    } else {
        cover = _stage->findCover(*_rc);
    }
    _fullDraw = false;
    _lastOw = ow;
    _lastOh = oh;

    if (full) {
        // Straight onto the frame: a window's back buffer is not kept, the headless surface is.
        SDL_SetRenderTarget(_sdl, nullptr);
        SDL_RenderSetClipRect(_sdl, nullptr);
        SDL_SetRenderDrawColor(_sdl, 0, 0, 0, 255);
        if (_softwareWindow) {
            // The stage is painted whole (by its cover, else white): only the bars beside and
            // below it are cleared, not the window's every pixel once more.
            SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_NONE);
            const SDL_Rect bars[2] = {{stageRect.w, 0, ow - stageRect.w, oh}, {0, stageRect.h, stageRect.w, oh - stageRect.h}};
            for (const SDL_Rect& bar : bars)
                if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(_sdl, &bar);
        } else {
            SDL_RenderClear(_sdl);
        }
        drawStage(cover, stageRect, nullptr);
        SDL_RenderPresent(_sdl);
        _canvasValid = _surface != nullptr;
        _rc->endFrame();
        return;
    }
    if (damage.empty() && _canvasValid) {
        _rc->endFrame();
        return;
    }
    if (_window) {
        int cw = 0, ch = 0;
        if (_canvas && (SDL_QueryTexture(_canvas, nullptr, nullptr, &cw, &ch) != 0 || cw != ow || ch != oh)) {
            SDL_DestroyTexture(_canvas);
            _canvas = nullptr;
        }
        if (!_canvas) {
            _canvas = SDL_CreateTexture(_sdl, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, ow, oh);
            _canvasValid = false;
            if (!_canvas) {
                _fullDraw = true;
                return render();
            }
        }
        SDL_SetRenderTarget(_sdl, _canvas);
    }
    if (!_canvasValid) {
        SDL_RenderSetClipRect(_sdl, nullptr);
        SDL_SetRenderDrawColor(_sdl, 0, 0, 0, 255);
        SDL_RenderClear(_sdl);
        drawStage(cover, stageRect, nullptr);
    } else {
        for (const SDL_Rect& r : damage) drawStage(cover, stageRect, &r);
        ++_partial;
    }
    _canvasValid = true;
    if (_window) {
        SDL_SetRenderTarget(_sdl, nullptr);
        SDL_SetTextureBlendMode(_canvas, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(_sdl, _canvas, nullptr, nullptr);
    }
    SDL_RenderPresent(_sdl);
    _rc->endFrame();
}

void App::frame() {
    Uint64 t0 = SDL_GetPerformanceCounter();
    if (_manual) _manual->advance(FRAME_MS);
    pumpEvents();
    double now = nowMs();
    Timer::advanceAll(now);
    tween::update(now);
    DisplayObject::dispatchEnterFrame();
    _lastUpdateMs = msSince(t0);
    _lastRenderMs = 0;
    if (!_skipUnchanged || _mustDraw || DisplayObject::changeCount() != _drawnChange) {
        Uint64 t1 = SDL_GetPerformanceCounter();
        render();
        _lastRenderMs = msSince(t1);
        _mustDraw = false;
        _drawnChange = DisplayObject::changeCount();
        ++_drawn;
    }
    ++_frames;
}

void App::runFrames(int n) {
    for (int i = 0; i < n && !_quit; ++i) frame();
}

int App::run() {
    // Paced at 60 frames per second whatever the display's refresh rate.
    Uint64 freq = SDL_GetPerformanceFrequency();
    double next = static_cast<double>(SDL_GetPerformanceCounter());
    const double period = freq / 60.0;
    while (!_quit) {
        frame();
        next += period;
        double now = static_cast<double>(SDL_GetPerformanceCounter());
        if (next < now - period) next = now;  // fell behind: frames come late, none skipped
        // Sleep until the next frame is due; the system timer wakes us within a fraction of a
        // millisecond, so there is no need to spin.
        if (now < next)
            std::this_thread::sleep_for(std::chrono::nanoseconds(static_cast<long long>((next - now) * 1e9 / freq)));
    }
    return 0;
}

bool App::saveScreenshot(const std::string& pngPath) {
    int w = static_cast<int>(Stage::WIDTH), h = static_cast<int>(Stage::HEIGHT);
    if (!_surface) {
        w = static_cast<int>(std::lround(Stage::WIDTH * _scale));
        h = static_cast<int>(std::lround(Stage::HEIGHT * _scale));
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = false;
    if (_surface) {
        ok = SDL_BlitSurface(_surface, nullptr, s, nullptr) == 0;
    } else {
        // Read back the stage area of the last frame.
        _fullDraw = true;
        render();
        SDL_Rect r{0, 0, w, h};
        ok = SDL_RenderReadPixels(_sdl, &r, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
    }
    if (ok) ok = IMG_SavePNG(s, pngPath.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace pf
