/*
 * Finds a file chooser program on PATH, spawns it with its standard output on a pipe, and turns
 * what it prints into a picked path or a cancel. browseForImage starts the child and the timer,
 * poll drains the pipe and watches for the exit, and finishBrowse releases the pipe and calls
 * back. The child's pid doubles as the busy flag, so finishBrowse and stopChild both reset it to
 * -1.
 */
#include "platform/picker/MediaSource.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/time/Timer.h"

extern char** environ;

namespace pf::picker {

namespace {

constexpr double POLL_MS = 15;
constexpr std::size_t MAX_ANSWER = 64 * 1024;

// Returns the first regular, executable file of that name along PATH, or an empty string. With
// PATH "/a:/b" the pieces end at 2 and 5, and start then becomes 6, past the size, which ends the
// loop. Empty entries are skipped.
std::string onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return {};
    std::string all = path;
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = all.find(':', start);
        if (end == std::string::npos) end = all.size();
        std::string dir = all.substr(start, end - start);
        if (!dir.empty()) {
            std::string full = dir + "/" + name;
            struct stat st {};
            if (::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(full.c_str(), X_OK) == 0) return full;
        }
        start = end + 1;
    }
    return {};
}

std::filesystem::path home() {
    const char* h = std::getenv("HOME");
    return h && *h ? std::filesystem::path(h) : std::filesystem::path("/");
}

}  // namespace

Chooser findChooser() {
    if (auto z = onPath("zenity"); !z.empty()) return {z, false};
    if (auto k = onPath("kdialog"); !k.empty()) return {k, true};
    return {};
}

std::filesystem::path picturesDir() {
    std::filesystem::path cfg;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) cfg = x;
    else cfg = home() / ".config";
    std::error_code ec;
    std::ifstream in(cfg / "user-dirs.dirs");
    std::string line;
    while (in && std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        if (line.rfind(key, 0) != 0) continue;
        std::size_t end = line.find('"', key.size());
        if (end == std::string::npos) break;
        std::string v = line.substr(key.size(), end - key.size());
        // With a home of /home/u, "$HOME/Pictures" loses its first five characters and becomes
        // /home/u/Pictures.
        if (v.rfind("$HOME", 0) == 0) v = home().string() + v.substr(5);
        std::filesystem::path p(v);
        if (p.is_absolute() && std::filesystem::is_directory(p, ec)) return p;
        // Only the first complete entry counts: when it is relative or not a folder, the search
        // moves on to the fallbacks below.
        break;
    }
    if (std::filesystem::is_directory(home() / "Pictures", ec)) return home() / "Pictures";
    return home();
}

std::vector<std::string> chooserArguments(const Chooser& c, const std::filesystem::path& dir) {
    static const char* kTypes = "*.png *.jpg *.jpeg *.gif *.bmp *.webp *.PNG *.JPG *.JPEG *.GIF *.BMP *.WEBP";
    std::string start = dir.string();
    // The trailing slash marks the path as a folder to open; without it the last part could be
    // taken for a file name.
    if (start.empty() || start.back() != '/') start += '/';
    // The two programs want the filter in opposite order: patterns before the label for kdialog,
    // label before the patterns for zenity.
    if (c.kdialog) return {"kdialog", "--getopenfilename", start, std::string(kTypes) + "|Pictures"};
    return {"zenity", "--file-selection", "--filename=" + start, std::string("--file-filter=Pictures | ") + kTypes};
}

MediaSource::MediaSource() = default;

MediaSource::~MediaSource() { stopChild(); }

bool MediaSource::isSupported() { return !findChooser().program.empty(); }

bool MediaSource::browseForImage() {
    if (_pid > 0) return false;
    Chooser c = findChooser();
    if (c.program.empty()) return false;
    std::vector<std::string> args = chooserArguments(c, picturesDir());
    int fds[2];
    // Close-on-exec keeps both pipe ends out of the chooser; the copy made on descriptor 1 does
    // not inherit the flag and stays open there.
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    // The chooser gets an argument vector, never a shell line.
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must stay alive and unchanged until the
    // spawn returns.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // A group of its own, so that closing it also closes whatever it started.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    // Zero makes the child's own pid the group id, which is what lets stopChild signal the group
    // as -_pid.
    posix_spawnattr_setpgroup(&attr, 0);
    pid_t pid = -1;
    int rc = ::posix_spawn(&pid, c.program.c_str(), &fa, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&fa);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return false;
    }
    ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    _pid = pid;
    _fd = fds[0];
    _out.clear();
    if (!_poll) {
        _poll = std::make_unique<Timer>(POLL_MS);
        _poll->onTimer = [this] { poll(); };
    }
    _poll->start();
    return true;
}

void MediaSource::poll() {
    if (_pid <= 0) return;
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(_fd, buf, sizeof buf);
        if (n > 0) {
            // Bytes past the cap are still read but dropped, so a talkative child never blocks on
            // a full pipe. The size is tested before appending, so _out can pass MAX_ANSWER by
            // less than one buffer.
            if (_out.size() < MAX_ANSWER) _out.append(buf, static_cast<std::size_t>(n));
            continue;
        }
        break;
    }
    int status = 0;
    pid_t r = ::waitpid(_pid, &status, WNOHANG);
    // Zero means the child is still running; the next tick looks again.
    if (r == 0) return;
    // Whatever it wrote before leaving.
    for (;;) {
        ssize_t n = ::read(_fd, buf, sizeof buf);
        if (n <= 0) break;
        if (_out.size() < MAX_ANSWER) _out.append(buf, static_cast<std::size_t>(n));
    }
    // When waitpid fails there is no exit status, and -1 makes finishBrowse report a cancel.
    finishBrowse(r == _pid ? status : -1);
}

void MediaSource::finishBrowse(int status) {
    ::close(_fd);
    _fd = -1;
    _pid = -1;
    if (_poll) _poll->stop();
    // The chooser answers with the chosen path and a line break. A name that holds a line
    // break itself is handed on whole, for the loader to refuse: cut at the first line it
    // could name another file.
    std::string path = _out;
    if (!path.empty() && path.back() == '\n') path.pop_back();
    // A non-zero exit, death by a signal or an empty answer all count as a cancel.
    bool chosen = status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 && !path.empty();
    _out.clear();
    if (chosen) {
        // The pid, pipe and text are already reset here, so the callback may open the chooser
        // again; the local copy keeps it alive if it replaces onSelect.
        auto cb = onSelect;
        if (cb) cb(MediaPromise{path, true});
    } else {
        auto cb = onCancel;
        if (cb) cb();
    }
}

// Asks the group to end, checks up to 50 times with 4 ms pauses, about 200 ms in all, then kills
// it and waits so that no zombie remains. Neither callback is called.
void MediaSource::stopChild() {
    if (_pid <= 0) return;
    ::kill(-_pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 50; ++i) {
        if (::waitpid(_pid, &status, WNOHANG) != 0) {
            _pid = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    if (_pid > 0) {
        ::kill(-_pid, SIGKILL);
        ::waitpid(_pid, &status, 0);
    }
    _pid = -1;
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
}

}  // namespace pf::picker
