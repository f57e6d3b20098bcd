#pragma once
// Picture files and a stand-in desktop chooser for tests of the photo picker.
#include <SDL.h>
#include <SDL_image.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/PictureEncoders.h"

namespace photo_testing {

using picture_files::Painter;

inline SDL_Surface* paint(int w, int h, const Painter& p) { return picture_files::surface(w, h, p); }

inline void writeBytes(const std::filesystem::path& f, const std::vector<std::uint8_t>& b);

inline bool writePng(const std::filesystem::path& f, int w, int h, const Painter& p) {
    auto b = picture_files::png(w, h, p);
    writeBytes(f, b);
    return !b.empty();
}

inline bool writeJpeg(const std::filesystem::path& f, int w, int h, const Painter& p, int quality = 90) {
    auto b = picture_files::jpeg(w, h, p, quality);
    writeBytes(f, b);
    return !b.empty();
}

inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& f) {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
inline void writeBytes(const std::filesystem::path& f, const std::vector<std::uint8_t>& b) {
    std::ofstream out(f, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// A JPEG whose EXIF block says how to turn it upright.
inline std::vector<std::uint8_t> withOrientation(const std::vector<std::uint8_t>& jpeg, int orientation) {
    // "Exif", then little-endian TIFF with one IFD entry: tag 0x0112, SHORT, count 1.
    std::vector<std::uint8_t> app1 = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0,
                                      1, 0, 0, 0, static_cast<std::uint8_t>(orientation), 0, 0, 0, 0, 0, 0, 0};
    return picture_files::withSegment(jpeg, 0xE1, app1);
}

// A directory that stands first on PATH while it lives; `zenity` in it is a script that
// answers with the text of the file `answer` (and exits with the code in `code`), logging
// its arguments one a line to `args`.
class StandInChooser {
public:
    explicit StandInChooser(const std::filesystem::path& dir, const std::string& name = "zenity",
                            bool onlyThis = true)
        : _dir(dir) {
        std::filesystem::create_directories(dir);
        const char* p = std::getenv("PATH");
        if (p) _savedPath = p;
        const char* h = std::getenv("HOME");
        if (h) _savedHome = h;
        setenv("HOME", dir.c_str(), 1);
        std::string script = dir / name;
        std::ofstream s(script);
        s << "#!/bin/sh\n"
          << "echo $$ > '" << (dir / "pid").string() << "'\n"
          << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << (dir / "args").string() << "'\n"
          << "if [ -f '" << (dir / "delay").string() << "' ]; then /bin/sleep \"$(/bin/cat '"
          << (dir / "delay").string() << "')\"; fi\n"
          << "/bin/cat '" << (dir / "answer").string() << "' 2>/dev/null\n"
          << "exit \"$(/bin/cat '" << (dir / "code").string() << "' 2>/dev/null || echo 0)\"\n";
        s.close();
        ::chmod(script.c_str(), 0755);
        std::string path = dir.string();
        if (!onlyThis && _savedPath) path += ":" + *_savedPath;
        setenv("PATH", path.c_str(), 1);
        answerCancel();
    }
    ~StandInChooser() {
        if (_savedPath) setenv("PATH", _savedPath->c_str(), 1);
        if (_savedHome) setenv("HOME", _savedHome->c_str(), 1);
    }
    // The next browse picks this file.
    void answerFile(const std::filesystem::path& f) {
        write("answer", f.string() + "\n");
        write("code", "0");
    }
    void answerCancel() {
        write("answer", "");
        write("code", "1");
    }
    void setDelay(double seconds) { write("delay", std::to_string(seconds)); }
    std::vector<std::string> lastArgs() const {
        std::vector<std::string> a;
        std::ifstream in(_dir / "args");
        std::string line;
        while (std::getline(in, line)) a.push_back(line);
        return a;
    }
    const std::filesystem::path& dir() const { return _dir; }
    // Process id of the last chooser started (0 before).
    int lastPid() const {
        int pid = 0;
        std::ifstream(_dir / "pid") >> pid;
        return pid;
    }

private:
    void write(const std::string& name, const std::string& text) {
        std::ofstream(_dir / name) << text;
    }
    std::filesystem::path _dir;
    std::optional<std::string> _savedPath, _savedHome;
};

// A PATH with no chooser on it while it lives.
class NoChooser {
public:
    explicit NoChooser(const std::filesystem::path& emptyDir) {
        std::filesystem::create_directories(emptyDir);
        if (const char* p = std::getenv("PATH")) _saved = p;
        setenv("PATH", emptyDir.c_str(), 1);
    }
    ~NoChooser() {
        if (_saved) setenv("PATH", _saved->c_str(), 1);
    }

private:
    std::optional<std::string> _saved;
};

// Photo decoders of this process still running: not those already ended, nor those killed
// (SIGKILL pending, or exiting) that have not finished dying yet.
inline int runningDecoders() {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc")) {
        std::ifstream in(e.path() / "stat");
        std::string stat;
        if (!in || !std::getline(in, stat)) continue;
        std::size_t close = stat.rfind(')');
        if (close == std::string::npos || stat.find("(photo-decoder)") == std::string::npos) continue;
        char state = 0;
        long ppid = 0, pgrp = 0, session = 0, tty = 0, tpgid = 0;
        unsigned long flags = 0;
        if (std::sscanf(stat.c_str() + close + 1, " %c %ld %ld %ld %ld %ld %lu", &state, &ppid, &pgrp, &session, &tty,
                        &tpgid, &flags) != 7 ||
            ppid != ::getpid() || state == 'Z' || (flags & 0x4))  // 0x4: exiting
            continue;
        std::ifstream st(e.path() / "status");
        bool killed = false;
        for (std::string line; std::getline(st, line);)
            if (line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0)
                killed = killed || (std::stoull(line.substr(7), nullptr, 16) & (1ull << (SIGKILL - 1)));
        if (!killed) ++n;
    }
    return n;
}

// Whether a process (or, for a negative id, a process group) is gone; a zombie counts as gone.
inline bool processGone(int pid) {
    if (pid < 0) return ::kill(pid, 0) != 0;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!in || !std::getline(in, stat)) return true;
    std::size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
}

// Runs step (a frame) until done() holds, sleeping a little in between so that processes and
// threads that run in real time get on; false after the time limit.
inline bool until(const std::function<bool()>& done, const std::function<void()>& step, double seconds = 10) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace photo_testing
