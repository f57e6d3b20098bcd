#include "platform/sound/Sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/library/Library.h"
#include "platform/time/Clock.h"

namespace pf::sound {

namespace {
bool gDevice = false;
int gFreq = 44100, gChannels = 2;
Uint16 gFormat = AUDIO_S16SYS;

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
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) return 0;
    SDL_FreeWAV(buf);
    int bytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    if (bytes <= 0 || spec.freq <= 0) return 0;
    return len / static_cast<double>(bytes) / spec.freq * 1000.0;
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

class Channel : public SoundChannel {
public:
    Channel(int ch, double startMs, double lengthMs, int loops, Mix_Chunk* part)
        : _ch(ch), _start(nowMs()), _offset(startMs), _len(lengthMs), _loops(loops), _part(part) {}
    ~Channel() override {
        // The part chunk points into the cached sound; it must outlive the playback.
        if (_part) {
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

void init(bool withDevice) {
    if (gDevice || !withDevice) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) return;
    Mix_QuerySpec(&gFreq, &gFormat, &gChannels);
    Mix_AllocateChannels(24);
    gDevice = true;
}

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

std::shared_ptr<SoundChannel> play(const std::string& name, double startMs, int loops, double volume) {
    Loaded& l = load(name);
    if (!std::isfinite(startMs) || startMs < 0) startMs = 0;
    loops = std::max(0, loops);
    int ch = -1;
    Mix_Chunk* part = nullptr;
    if (gDevice && l.chunk && startMs < l.ms) {
        Mix_Chunk* src = l.chunk;
        if (startMs > 0) {
            int frame = (SDL_AUDIO_BITSIZE(gFormat) / 8) * gChannels;
            Uint32 skip = static_cast<Uint32>(startMs / 1000.0 * gFreq) * frame;
            if (skip < src->alen) {
                part = Mix_QuickLoad_RAW(src->abuf + skip, src->alen - skip);
                src = part;
            }
        }
        if (src) {
            Mix_VolumeChunk(src, static_cast<int>(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME));
            ch = Mix_PlayChannel(-1, src, loops);
        }
    }
    return std::make_shared<Channel>(ch, startMs, l.ms, loops, part);
}

namespace music {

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
    }
    m[file] = len;
    return len;
}

namespace {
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
            if (pos > 0) Mix_SetMusicPosition(pos / 1000.0);
        }
    }
}
}  // namespace

void play(const std::string& file) { start(file, 0); }

void resume(const std::string& file, double positionMs) {
    start(file, std::isfinite(positionMs) && positionMs > 0 ? positionMs : 0);
}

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
