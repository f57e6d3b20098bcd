/*
 * Runs one photo decode in a child process and collects its answer without blocking the caller.
 * The constructor spawns the decoder with a socket for the plan, a pipe for the size and a memory
 * file for the result. Each poll() then reads the size, builds and sends the plan and looks for
 * the child's exit; only an exit code of 0 leads to readResult(). Success, failure and destruction
 * all go through stop(), which hands a child not yet waited for to a list shared by all jobs. That
 * list and the pointer to the running job are statics without a lock, so jobs belong on one
 * thread.
 */
#include "platform/picker/DecodeJob.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/picker/DecodeProtocol.h"

extern char** environ;

namespace pf::picker {

namespace proto = protocol;

namespace {

// Decoders killed and not yet waited for: waited for without blocking later on.
std::vector<pid_t>& strays() {
    static std::vector<pid_t> s;
    return s;
}

// waitpid gives 0 while the child still runs, so only those stay listed. A reaped child and an
// error (no such child) both drop the entry.
void reapStrays() {
    auto& s = strays();
    s.erase(std::remove_if(s.begin(), s.end(), [](pid_t p) { return ::waitpid(p, nullptr, WNOHANG) != 0; }),
            s.end());
}

// The one running job, or null. It is returned by reference so that the constructor and stop() can
// assign it.
DecodeJob*& current() {
    static DecodeJob* job = nullptr;
    return job;
}

// The -1 makes a second call do nothing, which matters because stop() runs again in the destructor
// after a failure or a finished decode.
void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Appends the raw bytes in host order; both ends run on the same machine. The type of v sets the
// width, so callers cast to the protocol's 32-bit types first.
template <class T>
void put(std::vector<char>& out, T v) {
    const char* p = reinterpret_cast<const char*>(&v);
    out.insert(out.end(), p, p + sizeof v);
}

// Reads exactly n bytes or fails; an early end of file counts as failure. The explicit position
// matters: the decoder's descriptor is a duplicate that shares this one's file offset, which pread
// neither uses nor moves.
bool preadAll(int fd, void* buf, std::size_t n, off_t at) {
    auto* p = static_cast<char*>(buf);
    while (n > 0) {
        ssize_t k = ::pread(fd, p, n, at);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        p += k;
        n -= static_cast<std::size_t>(k);
        at += k;
    }
    return true;
}

std::filesystem::path& chosenDecoder() {
    static std::filesystem::path p;
    return p;
}

}  // namespace

void DecodeJob::useDecoder(const std::filesystem::path& exe) { chosenDecoder() = exe; }

// The path set by useDecoder() wins; otherwise it is the directory of the running executable, or
// the bare file name if /proc cannot be read.
std::filesystem::path DecodeJob::decoderPath() {
    if (!chosenDecoder().empty()) return chosenDecoder();
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return proto::EXECUTABLE;
    return self.parent_path() / proto::EXECUTABLE;
}

void DecodeJob::reapAll() {
    for (pid_t p : strays()) ::waitpid(p, nullptr, 0);
    strays().clear();
}

DecodeJob::DecodeJob(const std::string& path, SamplePlanMaker plan)
    : _makePlan(std::move(plan)),
      _deadline(std::chrono::steady_clock::now() +
                std::chrono::milliseconds(static_cast<long>(proto::DEADLINE_MS))) {
    reapStrays();
    // cancel() ends in stop(), which clears current(). This comes before the path is checked, so a
    // load with a bad path still ends the one before it.
    if (current()) current()->cancel("ended by a newer load");
    // The chooser answers with one line: a name with a line break in it never arrived whole.
    if (path.empty() || path.find('\n') != std::string::npos || path.find('\0') != std::string::npos) {
        fail("not one whole path");
        return;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        fail("not a file");
        return;
    }
    const std::string exe = decoderPath().string();
    // The plan goes over a socket: a write to a decoder that died meanwhile fails with EPIPE
    // instead of raising SIGPIPE in the game.
    int planPipe[2], sizePipe[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, planPipe) != 0) {
        fail("no pipe");
        return;
    }
    if (::pipe2(sizePipe, O_CLOEXEC) != 0) {
        ::close(planPipe[0]);
        ::close(planPipe[1]);
        fail("no pipe");
        return;
    }
    // The descriptors go into members at once, so from here on fail() closes them. A failed
    // memfd_create is only acted on at the spawn below.
    _resultFd = ::memfd_create("photo-decode", MFD_CLOEXEC);
    _planFd = planPipe[1];
    _sizeFd = sizePipe[0];
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // dup2 leaves the copies open across exec, while the originals are all close-on-exec. The
    // decoder thus gets its numbered descriptors and not the game's ends of the channels.
    posix_spawn_file_actions_adddup2(&fa, planPipe[0], 0);
    posix_spawn_file_actions_adddup2(&fa, sizePipe[1], 1);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    if (_resultFd >= 0) posix_spawn_file_actions_adddup2(&fa, _resultFd, proto::RESULT_FD);
    // An argument vector, never a shell line; a group of its own, so that it dies whole.
    std::string parent = std::to_string(::getpid());
    std::vector<char*> argv = {const_cast<char*>(exe.c_str()), const_cast<char*>(path.c_str()), parent.data(), nullptr};
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Ignored signals and the signal mask survive an exec, so both are reset for the child.
    // Process group 0 means a new group whose id is the child's pid, which lets stop() signal
    // -_pid.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setpgroup(&attr, 0);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    pid_t pid = -1;
    // Without a result file nothing is spawned; the made-up ENOMEM takes the same failure path as
    // a spawn error.
    int rc = _resultFd < 0 ? ENOMEM : ::posix_spawn(&pid, exe.c_str(), &fa, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&fa);
    ::close(planPipe[0]);
    ::close(sizePipe[1]);
    if (rc != 0) {
        fail("decoder not started");
        return;
    }
    _pid = pid;
    ::fcntl(_sizeFd, F_SETFL, ::fcntl(_sizeFd, F_GETFL) | O_NONBLOCK);
    ::fcntl(_planFd, F_SETFL, ::fcntl(_planFd, F_GETFL) | O_NONBLOCK);
    // Only a job whose process started is registered. The pointer stays valid because jobs cannot
    // be copied and the destructor clears it.
    current() = this;
}

DecodeJob::~DecodeJob() { stop(); }

// Can be called repeatedly and in any state. The killed child is only listed for reaping, as
// waiting here could block.
void DecodeJob::stop() {
    if (_pid > 0) {
        ::kill(-_pid, SIGKILL);
        ::kill(_pid, SIGKILL);
        strays().push_back(_pid);
        _pid = -1;
    }
    closeFd(_sizeFd);
    closeFd(_planFd);
    closeFd(_resultFd);
    if (current() == this) current() = nullptr;
}

void DecodeJob::fail(const std::string& why) {
    _error = why;
    _state = State::Failed;
    stop();
}

// A finished job keeps its result, and a failed one its first error.
void DecodeJob::cancel(const std::string& why) {
    if (_state == State::Running) fail(why);
}

// Sends as much as the socket takes now. True means either all sent or the buffer is full;
// _planSent tells which, and the next poll() carries on from there.
bool DecodeJob::sendPlan() {
    while (_planSent < _planMsg.size()) {
        ssize_t k = ::send(_planFd, _planMsg.data() + _planSent, _planMsg.size() - _planSent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (k < 0 && errno == EINTR) continue;
        if (k < 0 && errno == EAGAIN) return true;
        if (k <= 0) return false;  // the decoder is gone: its exit status tells why
        _planSent += static_cast<std::size_t>(k);
    }
    // Closing the socket marks the end of the plan for the decoder, and the -1 keeps poll() from
    // sending again.
    closeFd(_planFd);
    return true;
}

DecodeJob::State DecodeJob::poll() {
    if (_state != State::Running) return _state;
    reapStrays();
    // Checked before anything is read, so an answer that is only noticed after the deadline is
    // refused as well.
    if (std::chrono::steady_clock::now() > _deadline) {
        fail("took too long");
        return _state;
    }
    if (!_planReady) {
        char buf[12];
        for (;;) {
            // The message may come in pieces, say 8 bytes and then 4 on a later poll, so the read
            // asks only for what is still missing. No data yet and end of file both just leave the
            // loop; the exit status below settles the second case.
            ssize_t k = ::read(_sizeFd, buf, sizeof buf - _sizeMsg.size());
            if (k < 0 && errno == EINTR) continue;
            if (k <= 0) break;
            _sizeMsg.insert(_sizeMsg.end(), buf, buf + k);
            if (_sizeMsg.size() == sizeof buf) break;
        }
        if (_sizeMsg.size() == 12) {
            std::uint32_t v[3];
            std::memcpy(v, _sizeMsg.data(), sizeof v);
            // The numbers come from the other process, so the size is held to the same limits
            // again before it is used.
            if (v[0] != proto::MAGIC || !sizeAllowed(v[1], v[2])) {
                fail("bad answer");
                return _state;
            }
            _result.width = static_cast<int>(v[1]);
            _result.height = static_cast<int>(v[2]);
            SamplePlan plan = _makePlan ? _makePlan(_result.width, _result.height) : SamplePlan{};
            // Tidying comes before the counts are written: the decoder and readResult() must work
            // from the same columns and rows.
            tidyPlan(plan, _result.width, _result.height);
            if (plan.points.size() > static_cast<std::size_t>(proto::MAX_POINTS)) plan.points.resize(proto::MAX_POINTS);
            // Three counts, then the values. With 3 columns, 2 rows and 1 point that is 12 + 20 +
            // 8 = 40 bytes.
            put(_planMsg, static_cast<std::uint32_t>(plan.columns.size()));
            put(_planMsg, static_cast<std::uint32_t>(plan.rows.size()));
            put(_planMsg, static_cast<std::uint32_t>(plan.points.size()));
            for (int c : plan.columns) put(_planMsg, static_cast<std::int32_t>(c));
            for (int r : plan.rows) put(_planMsg, static_cast<std::int32_t>(r));
            for (auto [x, y] : plan.points) put(_planMsg, static_cast<std::int32_t>(x)), put(_planMsg, static_cast<std::int32_t>(y));
            // Kept because readResult() works out the expected file size from this plan.
            _result.samples.plan = std::move(plan);
            _planReady = true;
        }
    }
    if (_planReady && _planFd >= 0) sendPlan();
    int status = 0;
    pid_t r = ::waitpid(_pid, &status, WNOHANG);
    if (r == 0) return _state;
    // Once reaped, the pid may be given to another process, so stop() must not signal it.
    if (r == _pid) _pid = -1;  // gone: nothing left to kill
    if (r < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fail(r > 0 && WIFSIGNALED(status) ? "decoder ended by signal " + std::to_string(WTERMSIG(status))
                                          : "decode failed");
        return _state;
    }
    // An exit code of 0 is not enough: a decoder that left before taking the whole plan cannot
    // have answered it.
    if (!_planReady || _planSent < _planMsg.size() || !readResult()) {
        fail("incomplete answer");
        return _state;
    }
    _state = State::Done;
    stop();
    return _state;
}

// Reads the result file after the decoder has ended. Nothing is resized until the preview size and
// the file length have been checked.
bool DecodeJob::readResult() {
    struct stat st {};
    if (::fstat(_resultFd, &st) != 0) return false;
    std::uint32_t pv[2];
    if (!preadAll(_resultFd, pv, sizeof pv, 0)) return false;
    // A preview is never larger than the picture itself nor than the preview limits.
    if (pv[0] < 1 || pv[1] < 1 || pv[0] > static_cast<std::uint32_t>(std::min(PREVIEW_W, _result.width)) ||
        pv[1] > static_cast<std::uint32_t>(std::min(PREVIEW_H, _result.height)))
        return false;
    auto& s = _result.samples;
    const std::size_t previewN = std::size_t(pv[0]) * pv[1];
    const std::size_t gridN = s.plan.columns.size() * s.plan.rows.size();
    const std::size_t pointN = s.plan.points.size();
    // The length must match exactly. A 100 x 50 preview with 3 columns, 2 rows and 1 point needs 8
    // + 4 * (5000 + 6 + 1) = 20036 bytes.
    if (static_cast<std::uint64_t>(st.st_size) != sizeof pv + 4 * (previewN + gridN + pointN)) return false;
    _result.previewW = static_cast<int>(pv[0]);
    _result.previewH = static_cast<int>(pv[1]);
    _result.preview.resize(previewN);
    s.grid.resize(gridN);
    s.points.resize(pointN);
    off_t at = sizeof pv;
    // Reads the next block and moves the position on, so the calls below must keep the file's
    // order: preview, grid, points.
    auto readVec = [&](std::vector<std::uint32_t>& v) {
        if (v.empty()) return true;
        bool ok = preadAll(_resultFd, v.data(), v.size() * 4, at);
        at += static_cast<off_t>(v.size() * 4);
        return ok;
    };
    return readVec(_result.preview) && readVec(s.grid) && readVec(s.points);
}

}  // namespace pf::picker
