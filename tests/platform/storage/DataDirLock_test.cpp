// Two copies of the game on one data folder: the second one, the real program, says so on one
// line and exits before it reads or writes anything, so the first copy's save is left as it was.
#include "platform/storage/Storage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using pf::storage::DataDirLock;

namespace {

struct Ran {
    bool exited = false;  // on its own, within the time
    int code = -1;
    std::string err;
};

// Runs a program built beside this test with the given arguments and the test's environment.
Ran run(const std::string& program, std::vector<std::string> args, double seconds = 20) {
    const fs::path exe = fs::read_symlink("/proc/self/exe").parent_path() / program;
    args.insert(args.begin(), exe.string());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int p[2];
    EXPECT_EQ(::pipe2(p, O_CLOEXEC), 0);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, p[1], 2);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    Ran r;
    const int spawned = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    ::close(p[1]);
    EXPECT_EQ(spawned, 0) << exe;
    if (spawned != 0) {
        ::close(p[0]);
        return r;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    r.exited = WIFEXITED(status);
    r.code = r.exited ? WEXITSTATUS(status) : -1;
    char buf[4096];
    for (ssize_t n; (n = ::read(p[0], buf, sizeof buf)) > 0;) r.err.append(buf, static_cast<size_t>(n));
    ::close(p[0]);
    return r;
}

class SecondCopy : public testing::Test {
protected:
    void SetUp() override {
        dir_ = testing_support::newTempDir("drovetta-lock");
        ASSERT_FALSE(dir_.empty());
        setenv("DROVETTA_DATA_DIR", dir_.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // A save of a player well on: a second copy that read and wrote it would change it.
        std::ofstream(dir_ / "gameSettings.xml")
            << "<xml>\n  <moneyGame>777</moneyGame>\n  <cars>N</cars>\n  <levels>N</levels>\n  <scores />\n</xml>\n";
        save_ = text(dir_ / "gameSettings.xml");
        ::stat((dir_ / "gameSettings.xml").c_str(), &saveStat_);
    }
    void TearDown() override {
        unsetenv("DROVETTA_DATA_DIR");
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    static std::string text(const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> names() const {
        std::vector<std::string> n;
        for (auto& e : fs::directory_iterator(dir_)) n.push_back(e.path().filename().string());
        std::sort(n.begin(), n.end());
        return n;
    }
    void expectSaveUntouched() const {
        EXPECT_EQ(text(dir_ / "gameSettings.xml"), save_);
        struct stat now{};
        ::stat((dir_ / "gameSettings.xml").c_str(), &now);
        EXPECT_EQ(now.st_ino, saveStat_.st_ino) << "not even rewritten with the same text";
        EXPECT_EQ(names(), (std::vector<std::string>{DataDirLock::LOCK_FILE, "gameSettings.xml"}));
    }

    fs::path dir_;
    std::string save_;
    struct stat saveStat_{};
};

TEST_F(SecondCopy, TheGameAndTheHeadlessRunnerSayTheFolderIsInUseAndLeaveTheSave) {
    // The runner on a fresh save would own car 5 and write the levels text.
    const std::vector<std::string> runnerArgs = {"--data-dir", dir_.string(), "--frames", "5", "--level", "4",
                                                 "--car", "5"};
    {
        auto first = DataDirLock::take(dir_);  // the copy that is playing
        ASSERT_TRUE(first);
        EXPECT_FALSE(DataDirLock::take(dir_)) << "one holder at a time, in one process too";
        for (const auto& [program, args] : std::vector<std::pair<std::string, std::vector<std::string>>>{
                 {"drovetta", {}}, {"drovetta-run", runnerArgs}}) {
            SCOPED_TRACE(program);
            const Ran r = run(program, args);
            ASSERT_TRUE(r.exited) << "it ran on instead of stopping";
            EXPECT_NE(r.code, 0);
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
            EXPECT_NE(r.err.find("in use by another copy"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(dir_.string()), std::string::npos) << r.err;
            expectSaveUntouched();
        }
    }
    // The first copy gone, the runner plays on the folder and keeps the lock while it does.
    const Ran r = run("drovetta-run", runnerArgs);
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(text(dir_ / "gameSettings.xml"), save_);
    EXPECT_NE(text(dir_ / "gameSettings.xml").find("<moneyGame>777</moneyGame>"), std::string::npos);
    EXPECT_TRUE(DataDirLock::take(dir_)) << "let go at its exit";
}

}  // namespace
