// Two copies of the game on one data folder: the second one, the real program, says so on one
// line and exits before it reads or writes anything, so the first copy's save is left as it was.
#include "platform/storage/Storage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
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
#include <functional>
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
    // A save that reading would keep aside as broken: a copy that read it leaves another name.
    void putBrokenSave() {
        std::ofstream(dir_ / "gameSettings.xml", std::ios::trunc) << "not a save\n";
        save_ = text(dir_ / "gameSettings.xml");
        ::stat((dir_ / "gameSettings.xml").c_str(), &saveStat_);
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

// A lock file that is not one to lock (a link, which the folder's owner may not have made, or a
// directory) refuses the run before the save is read, with the reason on one line.
TEST_F(SecondCopy, ALockFileThatIsALinkOrADirectoryRefusesTheRunBeforeTheSaveIsRead) {
    const fs::path elsewhere = testing_support::newTempDir("drovetta-lock-target");
    ASSERT_FALSE(elsewhere.empty());
    std::ofstream(elsewhere / "file") << "";
    const fs::path lock = dir_ / DataDirLock::LOCK_FILE;
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a link to a file", [&] { fs::create_symlink(elsewhere / "file", lock); }, "is a symbolic link"},
        {"a link to nothing", [&] { fs::create_symlink(elsewhere / "none", lock); }, "is a symbolic link"},
        {"a directory", [&] { fs::create_directory(lock); }, "is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        fs::remove_all(lock, ec);
        c.make();
        putBrokenSave();
        std::string why;
        EXPECT_FALSE(DataDirLock::take(dir_, &why));
        EXPECT_EQ(why, std::string("cannot be locked: ") + DataDirLock::LOCK_FILE + " " + c.reason);
        for (const auto& [program, args] : std::vector<std::pair<std::string, std::vector<std::string>>>{
                 {"drovetta", {}}, {"drovetta-run", {"--data-dir", dir_.string(), "--frames", "5"}}}) {
            SCOPED_TRACE(program);
            const Ran r = run(program, args, 10);
            ASSERT_TRUE(r.exited) << "it ran on instead of stopping";
            EXPECT_EQ(r.code, 1);
            EXPECT_EQ(r.err, program + ": the data folder " + dir_.string() + " " + why + "\n");
            expectSaveUntouched();
        }
        EXPECT_FALSE(fs::exists(elsewhere / "none"));
    }
    std::error_code ec;
    fs::remove_all(elsewhere, ec);
}

// The player's own lock file that only they may read (mode 0400) is locked all the same: a second
// copy is refused while the first holds it and runs once it is gone. A folder the player cannot
// write holds no save to guard and runs without a lock. Root may write anything, so as root the
// checks run in a child that is another player.
TEST_F(SecondCopy, AReadOnlyLockFileIsLockedAndAFolderThatCannotBeWrittenRunsUnlocked) {
    const uid_t player = ::geteuid() == 0 ? 65534 : ::geteuid();  // nobody, where the test is root
    const gid_t group = ::geteuid() == 0 ? 65534 : ::getegid();
    putBrokenSave();
    const fs::path readOnly = dir_ / "read-only";
    fs::create_directory(readOnly);
    for (const fs::path& p : {dir_, dir_ / "gameSettings.xml", readOnly})
        ASSERT_EQ(::chown(p.c_str(), player, group), 0) << p;
    const std::vector<std::string> runner = {"--data-dir", dir_.string(), "--frames", "5"};
    const auto checks = [&]() -> std::string {
        std::string problems;
        const auto expect = [&](bool ok, const std::string& what) {
            if (!ok) problems += what + "\n";
        };
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(player) != 0))
            return "cannot become the player\n";
        const fs::path lock = dir_ / DataDirLock::LOCK_FILE;
        std::ofstream(lock) << "";
        fs::permissions(lock, fs::perms::owner_read);
        {
            auto first = DataDirLock::take(dir_);
            expect(first != nullptr, "the read-only lock file is not locked");
            std::string why;
            expect(!DataDirLock::take(dir_, &why), "a second lock was had while the first is held");
            expect(why == "is in use by another copy of the game", "second lock refused as: " + why);
            const Ran r = run("drovetta-run", runner);
            expect(r.exited && r.code == 1, "a second copy ran on: code " + std::to_string(r.code));
            expect(r.err == "drovetta-run: the data folder " + dir_.string() + " " + why + "\n", "it said: " + r.err);
            expect(text(dir_ / "gameSettings.xml") == save_ &&
                       names() == std::vector<std::string>{DataDirLock::LOCK_FILE, "gameSettings.xml", "read-only"},
                   "the save was read or written");
        }
        const Ran r = run("drovetta-run", runner);
        expect(r.exited && r.code == 0, "the first copy gone, the runner did not run: " + r.err);
        expect(fs::exists(dir_ / "gameSettings.xml.broken-1"), "the runner did not read the save");
        expect(DataDirLock::take(dir_) != nullptr, "the lock was not let go");

        fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
        auto unguarded = DataDirLock::take(readOnly);
        expect(unguarded && DataDirLock::take(readOnly), "a folder that cannot be written was refused");
        expect(!fs::exists(readOnly / DataDirLock::LOCK_FILE), "a lock file was made in a read-only folder");
        return problems;
    };
    EXPECT_EXIT(
        {
            const std::string problems = checks();
            std::fputs(problems.c_str(), stderr);
            std::_Exit(problems.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
