// Rasterises library pictures the way the game does (SDL_image's SVG loader), to look at them.
// usage: svg-to-png IN.svg OUT.png [scale]
#include <SDL.h>
#include <SDL_image.h>
#include <cstdio>
#include <cstdlib>

// Reads the SVG twice: the first parse only yields its natural size, the second draws it at the
// scaled pixel size, so enlarged shapes are rendered afresh instead of stretched.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: svg-to-png IN.svg OUT.png [scale]\n");
        return 2;
    }
    double scale = argc > 3 ? std::atof(argv[3]) : 1.0;
    // Written as a negated range so that NaN, which fails both comparisons, also falls back to 1;
    // text atof can't read gives 0 and ends up there too.
    if (!(scale > 0.0 && scale < 64.0)) scale = 1.0;
    IMG_Init(IMG_INIT_PNG);
    SDL_RWops* probe = SDL_RWFromFile(argv[1], "rb");
    if (!probe) { std::fprintf(stderr, "cannot open %s\n", argv[1]); return 1; }
    SDL_Surface* natural = IMG_LoadSVG_RW(probe);
    SDL_RWclose(probe);
    if (!natural) { std::fprintf(stderr, "cannot parse %s: %s\n", argv[1], IMG_GetError()); return 1; }
    // Adding 0.5 before the truncating cast rounds to nearest: 25 px at scale 1.5 is 37.5, giving
    // 38.
    int w = static_cast<int>(natural->w * scale + 0.5), h = static_cast<int>(natural->h * scale + 0.5);
    SDL_FreeSurface(natural);
    SDL_RWops* rw = SDL_RWFromFile(argv[1], "rb");
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!s) { std::fprintf(stderr, "cannot rasterise: %s\n", IMG_GetError()); return 1; }
    // Composite over a checker so transparency shows.
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < out->h; y += 8)
        for (int x = 0; x < out->w; x += 8) {
            SDL_Rect r{x, y, 8, 8};
            // Tile (0,0) sums to 0 and is light; its neighbour at x=8 sums to 1 and is dark.
            bool dark = ((x / 8) + (y / 8)) % 2;
            SDL_FillRect(out, &r, SDL_MapRGBA(out->format, dark ? 190 : 230, dark ? 190 : 230, dark ? 190 : 230, 255));
        }
    SDL_BlitSurface(s, nullptr, out, nullptr);
    int rc = IMG_SavePNG(out, argv[2]) == 0 ? 0 : 1;
    std::printf("%s: %dx%d\n", argv[2], s->w, s->h);
    SDL_FreeSurface(s);
    SDL_FreeSurface(out);
    return rc;
}
