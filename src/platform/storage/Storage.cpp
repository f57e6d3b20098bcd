#include "platform/storage/Storage.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace pf::storage {

namespace {

std::string envValue(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// HOME first, then the user database, then the current folder. pw_dir points into buf, so it is
// copied into a path before buf goes.
fs::path homeDir() {
    std::string home = envValue("HOME");
    if (!home.empty()) return home;
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return fs::path(".");
}

bool writeAll(int fd, std::string_view content) {
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool fsyncDir(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Rename that fails instead of replacing an existing target.
bool renameNoReplace(const fs::path& from, const fs::path& to, bool& targetExists) {
    targetExists = false;
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) {
        targetExists = true;
        return false;
    }
    // These two mean that the flag is not supported here; any other error is a real failure and
    // ends the attempt.
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // File system without RENAME_NOREPLACE: check first (one thread owns the store).
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec))) {
        targetExists = true;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

constexpr std::size_t TEMP_SUFFIX_LENGTH = 6;  // the XXXXXX of mkostemp

// save.json gives .save.json.tmp-, which the writer and the clean-up must build alike.
std::string tempPrefix(const fs::path& file) { return "." + file.filename().string() + ".tmp-"; }

}  // namespace

fs::path dataDir() {
    fs::path dir;
    std::string own = envValue("DROVETTA_DATA_DIR");
    std::string xdg = envValue("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is passed over, while the game's own variable is taken as given.
    if (!own.empty()) {
        dir = own;
    } else if (!xdg.empty() && fs::path(xdg).is_absolute()) {
        dir = fs::path(xdg) / "drovetta";
    } else {
        dir = homeDir() / ".local" / "share" / "drovetta";
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

bool readTextFile(const fs::path& file, std::string& out, std::size_t maxBytes) {
    // Non-blocking open: a FIFO in the file's place must not hang the game.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return false;
    }
    std::string text;
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        // The subtraction cannot wrap, as text never exceeds maxBytes: with a limit of 10000 and
        // 8192 bytes held, a further 2000 are refused.
        if (static_cast<size_t>(n) > maxBytes - text.size()) {  // grew while being read
            ::close(fd);
            return false;
        }
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    out = std::move(text);
    return true;
}

bool writeFileAtomic(const fs::path& file, std::string_view content) {
    fs::path dir = file.parent_path();
    if (dir.empty()) dir = ".";
    std::string tmpl = (dir / (tempPrefix(file) + "XXXXXX")).string();
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');

    // Created with mode 0600, which the target has after the rename, whatever it had before.
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return false;
    const fs::path tmp(name.data());

    // Held until the rename is done: a starting game removes only unlocked temp files.
    bool ok = ::flock(fd, LOCK_EX) == 0;
    // Synced before the rename; otherwise a crash could leave the final name on content that never
    // reached the disk.
    ok = ok && writeAll(fd, content) && ::fsync(fd) == 0;
    if (ok) ok = std::rename(tmp.c_str(), file.c_str()) == 0;
    int failure = ok ? 0 : errno;
    if (!ok) ::unlink(tmp.c_str());
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        errno = failure;  // the first failure is the one to tell
        return false;
    }
    // The new content is in place; making the rename itself durable is best effort.
    fsyncDir(dir);
    return true;
}

int removeStaleTempFiles(const fs::path& file) {
    fs::path dir = file.parent_path();
    if (dir.empty()) dir = ".";
    const std::string prefix = tempPrefix(file);
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) return 0;
    int removed = 0;
    for (const fs::directory_entry& e : it) {
        const std::string name = e.path().filename().string();
        // The six random letters are checked by length only: for save.json a match has 15 + 6 = 21
        // characters.
        if (name.size() != prefix.size() + TEMP_SUFFIX_LENGTH || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        // Neither follows a symlink nor waits on a FIFO. Between this open and the lock a writer
        // may finish its rename, hence the second look at the name below.
        int fd = ::open(e.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat st{}, now{};
        // A lock we can take means its writer is gone; the name must still be that file.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(e.path().c_str(), &now) == 0 &&
            now.st_dev == st.st_dev && now.st_ino == st.st_ino && ::unlink(e.path().c_str()) == 0)
            ++removed;
        ::close(fd);
    }
    if (removed > 0) fsyncDir(dir);
    return removed;
}

std::optional<fs::path> keepAside(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec))) return std::nullopt;
    // Only a taken name leads to the next number: with .broken-1 there, .broken-2 is tried. Any
    // other error ends the search.
    for (int n = 1; n <= 100000; ++n) {
        fs::path target = file;
        target += ".broken-" + std::to_string(n);
        bool taken = false;
        if (renameNoReplace(file, target, taken)) {
            fsyncDir(file.parent_path().empty() ? fs::path(".") : file.parent_path());
            return target;
        }
        if (!taken) return std::nullopt;
    }
    return std::nullopt;
}

std::unique_ptr<DataDirLock> DataDirLock::take(const fs::path& dir, std::string* whyNot) {
    const fs::path file = dir / LOCK_FILE;
    // Close-on-exec: a program the game starts (the photo chooser) must not keep the lock. Never
    // through a link; non-blocking, so that a FIFO in its place cannot hold the start up.
    const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | flags, 0600);
    // flock needs no write access: a lock file the player may only read is locked all the same.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(file.c_str(), O_RDONLY | flags);
    int failure = errno;
    struct stat st{};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        failure = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        fd = -1;
    }
    if (fd >= 0) {
        int r;
        do {
            r = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (r != 0 && errno == EINTR);
        if (r == 0) return std::unique_ptr<DataDirLock>(new DataDirLock(fd));
        failure = errno;
        ::close(fd);
    }
    std::string why;
    if (failure == EWOULDBLOCK) {
        why = "is in use by another copy of the game";
    } else if (::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        // No save can be written into this folder either: nothing to guard.
        return std::unique_ptr<DataDirLock>(new DataDirLock(-1));
    } else {
        why = std::string("cannot be locked: ") + LOCK_FILE;
        why += failure == ELOOP    ? " is a symbolic link"
               : failure == EISDIR ? " is a directory"
               : failure == EINVAL ? " is not a regular file"
                                   : std::string(": ") + std::strerror(failure);
    }
    if (whyNot) *whyNot = why;
    return nullptr;
}

// Closing lets the lock go. The file itself stays, so later runs lock the same one.
DataDirLock::~DataDirLock() {
    if (_fd >= 0) ::close(_fd);
}

bool lockDataDirForRun(const char* program) {
    static std::unique_ptr<DataDirLock> held;
    if (held) return true;
    const fs::path dir = dataDir();
    std::string why;
    held = DataDirLock::take(dir, &why);
    if (held) return true;
    std::fprintf(stderr, "%s: the data folder %s %s\n", program, dir.c_str(), why.c_str());
    return false;
}

}  // namespace pf::storage
