/*
 * Plays short sounds and one music track through SDL_mixer, but works out their positions and ends
 * from the game clock, so both go on without a device. load() caches a sound's chunk and length by
 * name, and play() hands back a channel with its own start time. Music has one shared state, which
 * start() fills and position() closes at the end. init() belongs before the first load: a sound
 * cached without a device stays silent until shutdown() empties the cache.
 */
#include "platform/sound/Sound.h"

#ifdef __linux__
#include <dlfcn.h>
#endif

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "platform/library/Library.h"
#include "platform/time/Clock.h"

namespace pf::sound {

namespace {
bool gDevice = false;
// What the device really runs at, once init() has asked it. Loaded chunks are converted to this
// format, so lengths and byte offsets use these values.
int gFreq = 44100, gChannels = 2;
Uint16 gFormat = AUDIO_S16SYS;

// The chunk is null without a device or when loading failed; a failure is cached as well.
struct Loaded {
    Mix_Chunk* chunk = nullptr;
    double ms = 0;
};
std::map<std::string, Loaded>& chunks() {
    static std::map<std::string, Loaded> c;
    return c;
}

// Length of a WAV by its header, for when there is no device to decode it.
double wavLength(const std::string& path) {
    SDL_AudioSpec wav;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(path.c_str(), &wav, &buf, &len)) return 0;
    SDL_FreeWAV(buf);
    int bytes = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
    if (bytes <= 0 || wav.freq <= 0) return 0;
    return len / static_cast<double>(bytes) / wav.freq * 1000.0;
}

Loaded& load(const std::string& name) {
    auto& c = chunks();
    auto it = c.find(name);
    if (it != c.end()) return it->second;
    Loaded l;
    std::string path = library::soundPath(name).string();
    if (gDevice) {
        l.chunk = Mix_LoadWAV(path.c_str());
        if (l.chunk) {
            int bytes = (SDL_AUDIO_BITSIZE(gFormat) / 8) * gChannels;
            l.ms = l.chunk->alen / static_cast<double>(bytes) / gFreq * 1000.0;
        }
    } else {
        l.ms = wavLength(path);
    }
    return c.emplace(name, l).first->second;
}

// Takes its position from the clock, not the mixer, so it also works with _ch at -1, when nothing
// is heard. A playback from inside a sound ends with this object; a whole sound plays on after it.
class Channel : public SoundChannel {
public:
    Channel(int ch, double startMs, double lengthMs, int loops, Mix_Chunk* part)
        : _ch(ch), _start(nowMs()), _offset(startMs), _len(lengthMs), _loops(loops), _part(part) {}
    ~Channel() override {
        // The part chunk points into the cached sound; it must outlive the playback.
        if (_part) {
            // The mixer may have given this channel number to a later sound, so it is halted only
            // if still ours.
            if (_ch >= 0 && Mix_GetChunk(_ch) == _part) Mix_HaltChannel(_ch);
            Mix_FreeChunk(_part);
        }
    }
    void stop() override {
        if (_stopped) return;
        _stopped = true;
        if (_ch >= 0 && gDevice) Mix_HaltChannel(_ch);
    }
    bool playing() const override {
        if (_stopped) return false;
        return position() < _len * (_loops + 1) - _offset;
    }
    double position() const override { return _offset + (nowMs() - _start); }

private:
    int _ch;
    double _start, _offset, _len;
    int _loops;
    Mix_Chunk* _part;
    bool _stopped = false;
};

// While playing, offset is where the track stood at startedAt; otherwise it is where it rests.
// With length 0, unknown, it runs until stopped.
struct MusicState {
    std::string file;
    Mix_Music* mus = nullptr;
    bool playing = false;
    double startedAt = 0, offset = 0, length = 0;
    int starts = 0;
};
MusicState& ms() {
    static MusicState m;
    return m;
}
std::map<std::string, double>& musicLengths() {
    static std::map<std::string, double> m;
    return m;
}
}  // namespace

namespace {
#ifdef __linux__
extern "C" void quietAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA reports every device it probes and fails to open on the terminal; the game says once
// what it means instead.
void quietAlsa() {
    void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!lib) lib = dlopen("libasound.so.2", RTLD_LAZY);
    if (!lib) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto set = reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler"));
    if (set) set(quietAlsaError);
}
#else
void quietAlsa() {}
#endif
}  // namespace

void init(bool withDevice) {
    if (gDevice || !withDevice) return;
    quietAlsa();
    bool opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (opened) {
        Mix_Init(MIX_INIT_MP3);
        opened = Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
    }
    if (!opened) {
        std::fprintf(stderr, "Drovetta: no sound device (%s): playing without sound.\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_QuerySpec(&gFreq, &gFormat, &gChannels);
    // Up to 24 sounds at once; one more gets no mixer channel but still keeps time.
    Mix_AllocateChannels(24);
    gDevice = true;
}

// The order matters: music and channels are stopped before the data they read is freed, and the
// mixer closes after that.
void shutdown() {
    music::stop();
    if (ms().mus) {
        Mix_FreeMusic(ms().mus);
        ms().mus = nullptr;
    }
    if (gDevice) {
        Mix_HaltChannel(-1);
        for (auto& [k, l] : chunks())
            if (l.chunk) Mix_FreeChunk(l.chunk);
        Mix_CloseAudio();
    }
    chunks().clear();
    gDevice = false;
}

bool hasDevice() { return gDevice; }

double lengthMs(const std::string& name) { return load(name).ms; }

namespace {
std::map<std::string, int>& playCounts() {
    static std::map<std::string, int> m;
    return m;
}
}  // namespace

int playCount(const std::string& name) {
    auto it = playCounts().find(name);
    return it == playCounts().end() ? 0 : it->second;
}

// Counts the request even when the sound is missing, and always returns a channel. A start past
// the end plays nothing.
std::shared_ptr<SoundChannel> play(const std::string& name, double startMs, int loops, double volume) {
    ++playCounts()[name];
    Loaded& l = load(name);
    if (!std::isfinite(startMs) || startMs < 0) startMs = 0;
    loops = std::max(0, loops);
    int ch = -1;
    Mix_Chunk* part = nullptr;
    if (gDevice && l.chunk && startMs < l.ms) {
        Mix_Chunk* src = l.chunk;
        if (startMs > 0) {
            int frame = (SDL_AUDIO_BITSIZE(gFormat) / 8) * gChannels;
            // Cast to whole frames first, so the cut never splits one: 250 ms at 44100 Hz is 11025
            // frames, 44100 bytes in 16-bit stereo.
            Uint32 skip = static_cast<Uint32>(startMs / 1000.0 * gFreq) * frame;
            if (skip < src->alen) {
                part = Mix_QuickLoad_RAW(src->abuf + skip, src->alen - skip);
                src = part;
            }
        }
        if (src) {
            // The volume belongs to the chunk, and a cached chunk keeps its last one, so each play
            // sets it.
            Mix_VolumeChunk(src, static_cast<int>(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME));
            ch = Mix_PlayChannel(-1, src, loops);
        }
    }
    return std::make_shared<Channel>(ch, startMs, l.ms, loops, part);
}

namespace {
// Length of an MP3 by walking its frame headers: the mixer cannot open music without a device,
// and the silent music must still end on time.
double mp3Length(const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return 0;
    Sint64 size = SDL_RWsize(rw);
    std::vector<unsigned char> b(size > 0 ? static_cast<std::size_t>(size) : 0);
    std::size_t got = b.empty() ? 0 : SDL_RWread(rw, b.data(), 1, b.size());
    SDL_RWclose(rw);
    b.resize(got);
    std::size_t pos = 0;
    // Skips an ID3v2 tag: 10 bytes of header, then a size in four 7-bit bytes. Size bytes 0, 0, 2,
    // 1 give 257, so the search starts at 267.
    if (b.size() >= 10 && b[0] == 'I' && b[1] == 'D' && b[2] == '3')
        pos = 10 + ((b[6] & 0x7F) << 21 | (b[7] & 0x7F) << 14 | (b[8] & 0x7F) << 7 | (b[9] & 0x7F));
    static const int RATES[3] = {44100, 48000, 32000};
    static const int KBPS_V1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int KBPS_V2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    double seconds = 0;
    while (pos + 4 <= b.size()) {
        const unsigned char* h = b.data() + pos;
        int ver = (h[1] >> 3) & 3, layer = (h[1] >> 1) & 3, bri = h[2] >> 4, sri = (h[2] >> 2) & 3;
        if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0 || ver == 1 || layer != 1 || bri == 0 || bri == 15 || sri == 3) {
            ++pos;  // not a layer III frame header: resync
            continue;
        }
        bool v1 = ver == 3;
        int rate = RATES[sri] / (v1 ? 1 : (ver == 2 ? 2 : 4));
        int kbps = v1 ? KBPS_V1[bri] : KBPS_V2[bri];
        int samples = v1 ? 1152 : 576;
        // The header is included, and the padding bit adds a byte: 1152 samples at 128 kbps and
        // 44100 Hz take 417 or 418 bytes.
        std::size_t len = static_cast<std::size_t>(samples / 8 * kbps * 1000 / rate + ((h[2] >> 1) & 1));
        if (len < 4) break;
        seconds += static_cast<double>(samples) / rate;
        pos += len;
    }
    return seconds * 1000.0;
}
}  // namespace

namespace music {

// Walks the frames only when the mixer cannot open the file and there is no device. The answer is
// cached, even a 0.
double lengthMs(const std::string& file) {
    auto& m = musicLengths();
    auto it = m.find(file);
    if (it != m.end()) return it->second;
    double len = 0;
    std::string path = library::musicPath(file).string();
    if (Mix_Music* mus = Mix_LoadMUS(path.c_str())) {
        double d = Mix_MusicDuration(mus);
        if (std::isfinite(d) && d > 0) len = d * 1000.0;
        Mix_FreeMusic(mus);
    } else if (!gDevice) {
        len = mp3Length(path);
    }
    m[file] = len;
    return len;
}

namespace {
// Reuses the track if it is already loaded, else frees the old one first. The state is set without
// a device too.
void start(const std::string& file, double pos) {
    auto& s = ms();
    if (s.mus && s.file != file) {
        Mix_HaltMusic();
        Mix_FreeMusic(s.mus);
        s.mus = nullptr;
    }
    s.file = file;
    s.length = lengthMs(file);
    s.offset = pos;
    s.startedAt = nowMs();
    s.playing = true;
    s.starts++;
    if (gDevice) {
        if (!s.mus) s.mus = Mix_LoadMUS(library::musicPath(file).string().c_str());
        if (s.mus) {
            Mix_PlayMusic(s.mus, 0);
            // Seeking acts on the playing track, so it follows the play call; the mixer takes
            // seconds.
            if (pos > 0) Mix_SetMusicPosition(pos / 1000.0);
        }
    }
}
}  // namespace

void play(const std::string& file) { start(file, 0); }

void resume(const std::string& file, double positionMs) {
    start(file, std::isfinite(positionMs) && positionMs > 0 ? positionMs : 0);
}

// Also ends the track, as no callback does: from offset 5000, with 3000 ms gone and a length of
// 7000, it clears playing and returns 7000.
double position() {
    auto& s = ms();
    if (!s.playing) return s.offset;
    double p = s.offset + (nowMs() - s.startedAt);
    if (s.length > 0 && p >= s.length) {
        s.playing = false;  // played once, to its end
        s.offset = s.length;
        return s.length;
    }
    return p;
}

bool playing() {
    position();
    return ms().playing;
}

double stop() {
    auto& s = ms();
    // Read before the flag is cleared, since a track that is not playing answers with its old
    // offset.
    double p = position();
    s.playing = false;
    s.offset = p;
    if (gDevice) Mix_HaltMusic();
    return p;
}

std::string current() { return ms().file; }
int startCount() { return ms().starts; }

}  // namespace music
}  // namespace pf::sound
