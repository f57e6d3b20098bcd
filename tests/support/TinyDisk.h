#pragma once
// A data folder on a disk that can be filled and freed at will: a tiny tmpfs mounted on the
// folder where the test may mount (root), else a file size limit that stands in for a full disk.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

namespace testing_support {

class TinyDisk {
public:
    explicit TinyDisk(const std::filesystem::path& dir) : _dir(dir) {
        _tmpfs = ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k,mode=0700") == 0;
        if (!_tmpfs) std::printf("no tmpfs here (mount: %s): a file size limit stands in\n", std::strerror(errno));
    }
    ~TinyDisk() {
        freeSpace();
        if (_tmpfs) ::umount2(_dir.c_str(), MNT_DETACH);
    }
    TinyDisk(const TinyDisk&) = delete;
    TinyDisk& operator=(const TinyDisk&) = delete;

    // Not a byte more fits.
    void fill() {
        if (!_tmpfs) {
            _oldSig = std::signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &_oldLimit);
            rlimit tiny = _oldLimit;
            tiny.rlim_cur = 16;
            setrlimit(RLIMIT_FSIZE, &tiny);
            _limited = true;
            return;
        }
        const int fd = ::open((_dir / FILLER).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        const std::vector<char> block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        char one = 'x';
        const bool full = ::write(fd, &one, 1) < 1;
        ::close(fd);
        ASSERT_TRUE(full);
    }
    void freeSpace() {
        if (_limited) {
            setrlimit(RLIMIT_FSIZE, &_oldLimit);
            std::signal(SIGXFSZ, _oldSig);
            _limited = false;
        }
        std::error_code ec;
        std::filesystem::remove(_dir / FILLER, ec);
    }
    bool tmpfs() const { return _tmpfs; }

    static constexpr const char* FILLER = "filler";

private:
    std::filesystem::path _dir;
    bool _tmpfs = false;
    bool _limited = false;
    rlimit _oldLimit{};
    void (*_oldSig)(int) = SIG_DFL;
};

}  // namespace testing_support
