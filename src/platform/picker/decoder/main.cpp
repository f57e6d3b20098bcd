// The photo decoder: decodes one picked picture in a process of its own, under limits on its
// memory, CPU time and run time, so that whatever a hostile file makes a decoder do ends here
// and the game only hears that the load failed. It hands back the small copy to draw and the
// full-size pixels the game asked for, never the whole picture.
// usage: photo-decoder FILE [PARENT_PID]   (descriptors: see DecodeProtocol.h)
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/picker/DecodeProtocol.h"
#include "platform/picker/ImageDecode.h"

namespace proto = pf::picker::protocol;

namespace {

enum Exit { OK = 0, REFUSED = 1, USAGE = 2, IO = 3 };

void limit(int what, rlim_t soft, rlim_t hard) {
    rlimit r{soft, hard};
    ::setrlimit(what, &r);
}

// The address space it may have: under a sanitizer, on top of what the sanitizer took before main.
rlim_t addressSpace() {
    if (!proto::SANITIZED) return proto::MEMORY_BYTES;
    unsigned long long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%llu", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    return pages * static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE)) + proto::MEMORY_BYTES +
           proto::SANITIZER_BYTES;
}

// All n bytes through read or write, whatever they hand over at a time.
template <class Byte, class Io>
bool whole(int fd, Byte* p, std::size_t n, Io io) {
    while (n > 0) {
        ssize_t k = io(fd, p, n);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        p += k;
        n -= static_cast<std::size_t>(k);
    }
    return true;
}

bool readAll(int fd, void* buf, std::size_t n) { return whole(fd, static_cast<char*>(buf), n, ::read); }
bool writeAll(int fd, const void* buf, std::size_t n) {
    return whole(fd, static_cast<const char*>(buf), n, ::write);
}

template <class T>
bool writeVec(int fd, const std::vector<T>& v) {
    return v.empty() || writeAll(fd, v.data(), v.size() * sizeof(T));
}

}  // namespace

int main(int argc, char** argv) {
    // Gone with the game, whatever it is doing.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (argc > 2 && ::getppid() != static_cast<pid_t>(std::atol(argv[2]))) return USAGE;
    limit(RLIMIT_CORE, 0, 0);
    limit(RLIMIT_FSIZE, proto::OUTPUT_BYTES, proto::OUTPUT_BYTES);
    const rlim_t as = addressSpace();
    limit(RLIMIT_AS, as, as);
    limit(RLIMIT_CPU, proto::CPU_SECONDS, proto::CPU_SECONDS + 1);  // the last one set
    ::alarm(proto::WALL_SECONDS);
    if (argc < 2) return USAGE;

    // Opened without waiting (a FIFO would block), then it must be a plain file of a sane size.
    int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return REFUSED;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
        static_cast<std::uint64_t>(st.st_size) > pf::picker::MAX_FILE_BYTES)
        return REFUSED;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    ::fcntl(fd, F_SETFL, 0);
    ssize_t got = 0;
    while (static_cast<std::size_t>(got) < bytes.size()) {
        ssize_t k = ::read(fd, bytes.data() + got, bytes.size() - static_cast<std::size_t>(got));
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) break;
        got += k;
    }
    ::close(fd);
    bytes.resize(static_cast<std::size_t>(got));

    pf::picker::initDecoders();
    pf::picker::DecodedImage img = pf::picker::decodeImage(bytes.data(), bytes.size());
    std::vector<std::uint8_t>().swap(bytes);
    if (!img.ok) return REFUSED;

    const std::uint32_t size[3] = {proto::MAGIC, static_cast<std::uint32_t>(img.width),
                                   static_cast<std::uint32_t>(img.height)};
    if (!writeAll(1, size, sizeof size)) return IO;
    std::uint32_t counts[3];
    if (!readAll(0, counts, sizeof counts)) return IO;
    if (counts[0] > static_cast<std::uint32_t>(img.width) || counts[1] > static_cast<std::uint32_t>(img.height) ||
        counts[2] > static_cast<std::uint32_t>(proto::MAX_POINTS))
        return IO;
    pf::picker::SamplePlan plan;
    plan.columns.resize(counts[0]);
    plan.rows.resize(counts[1]);
    std::vector<std::int32_t> pts(2u * counts[2]);
    if ((counts[0] && !readAll(0, plan.columns.data(), counts[0] * 4)) ||
        (counts[1] && !readAll(0, plan.rows.data(), counts[1] * 4)) ||
        (counts[2] && !readAll(0, pts.data(), pts.size() * 4)))
        return IO;
    for (std::size_t i = 0; i < counts[2]; ++i) plan.points.emplace_back(pts[2 * i], pts[2 * i + 1]);

    pf::picker::PixelSamples s = pf::picker::samplePixels(img, std::move(plan));
    if (s.plan.columns.size() != counts[0] || s.plan.rows.size() != counts[1]) return IO;
    const std::uint32_t pv[2] = {static_cast<std::uint32_t>(img.previewW), static_cast<std::uint32_t>(img.previewH)};
    if (!writeAll(proto::RESULT_FD, pv, sizeof pv) || !writeVec(proto::RESULT_FD, img.preview) ||
        !writeVec(proto::RESULT_FD, s.grid) || !writeVec(proto::RESULT_FD, s.points))
        return IO;
    return OK;
}
