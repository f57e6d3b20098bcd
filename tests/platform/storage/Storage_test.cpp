/*
 * Runs the storage functions on real files in a fresh temporary directory: choosing the data
 * folder, reading, atomic writing, keeping a file aside and clearing stale temp files. The fixture
 * records three environment variables before each test and puts them back afterwards, so a test
 * may set them freely. Failures are provoked through the system itself, with resource limits,
 * directory permissions, a FIFO and a held lock. Besides the return value, the write and cleanup
 * tests look at what is left in the directory, so a stray temp file fails them.
 */
#include "platform/storage/Storage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace pf::storage;

namespace {

// A fresh directory per test; restores the environment variables it touches.
class StorageTest : public testing::Test {
protected:
    void SetUp() override {
        root_ = testing_support::newTempDir("drovetta-storage");
        ASSERT_FALSE(root_.empty());
        for (const char* name : {"DROVETTA_DATA_DIR", "XDG_DATA_HOME", "HOME"}) {
            const char* v = std::getenv(name);
            // Copies the text, because a later setenv may invalidate the pointer from getenv. An
            // unset variable is kept as nullopt, so TearDown can tell it from one that was set but
            // empty.
            saved_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
        }
    }
    void TearDown() override {
        for (auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
        std::error_code ec;
        // Write permission comes back first: a test may end with the directory read-only, and then
        // its entries could not be removed. The error_code forms keep cleanup from throwing.
        fs::permissions(root_, fs::perms::owner_all, ec);
        fs::remove_all(root_, ec);
    }

    static void put(const fs::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    }
    // Reads through the function under test. A failed read is recorded but does not stop the test,
    // so the caller still gets a string to compare.
    static std::string get(const fs::path& p) {
        std::string s;
        EXPECT_TRUE(readTextFile(p, s)) << p;
        return s;
    }
    // Everything in the directory but the given names: stray temp files show up here.
    static std::vector<std::string> others(const fs::path& dir, std::vector<std::string> expected) {
        // Only surplus names are reported. An expected name that is absent goes unnoticed, so
        // callers must check separately that a file still exists.
        std::vector<std::string> extra;
        for (auto& e : fs::directory_iterator(dir)) {
            std::string n = e.path().filename().string();
            if (std::find(expected.begin(), expected.end(), n) == expected.end()) extra.push_back(n);
        }
        return extra;
    }

    fs::path root_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(StorageTest, DataDirFollowsTheEnvironmentAndIsCreated) {
    struct Case {
        const char* what;
        std::optional<std::string> own, xdg, home;
        fs::path expected;
    };
    // Here nullopt means the variable is unset, while an empty string means it is set to nothing.
    // In the last case "rel/xdg" is not absolute, so the result comes from HOME:
    // home2/.local/share/drovetta.
    const std::vector<Case> cases = {
        {"own variable wins", (root_ / "own/deep").string(), (root_ / "xdg").string(),
         (root_ / "home").string(), root_ / "own/deep"},
        {"XDG data home", std::nullopt, (root_ / "xdg").string(), (root_ / "home").string(),
         root_ / "xdg/drovetta"},
        {"empty own variable is unset", std::string(), (root_ / "xdg2").string(), std::nullopt,
         root_ / "xdg2/drovetta"},
        {"home fallback", std::nullopt, std::nullopt, (root_ / "home").string(),
         root_ / "home/.local/share/drovetta"},
        {"relative XDG is ignored", std::nullopt, std::string("rel/xdg"), (root_ / "home2").string(),
         root_ / "home2/.local/share/drovetta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto set = [](const char* n, const std::optional<std::string>& v) {
            if (v) setenv(n, v->c_str(), 1);
            else unsetenv(n);
        };
        set("DROVETTA_DATA_DIR", c.own);
        set("XDG_DATA_HOME", c.xdg);
        set("HOME", c.home);
        fs::path dir = dataDir();
        // Both sides are resolved so that a symlink in the temp path makes no difference. The weak
        // form also accepts a path that does not exist, leaving that failure to the next check.
        EXPECT_EQ(fs::weakly_canonical(dir), fs::weakly_canonical(c.expected));
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}

TEST_F(StorageTest, ReadGivesExactBytesAndRefusesWhatIsNoFile) {
    // A CRLF, a byte order mark in mid-text, a NUL and a two-byte UTF-8 character: newline
    // translation, mark stripping or C-string handling would each change the result.
    static constexpr char RAW[] = "line 1\r\n\xEF\xBB\xBF\0tail\xD0\x96";
    const std::string bytes(RAW, sizeof RAW - 1);  // the embedded NUL included, the final one not
    put(root_ / "f", bytes);
    EXPECT_EQ(get(root_ / "f"), bytes);

    put(root_ / "empty", "");
    // Starts non-empty, so a successful read of an empty file has to clear the old text.
    std::string out = "old";
    EXPECT_TRUE(readTextFile(root_ / "empty", out));
    EXPECT_EQ(out, "");

    out = "untouched";
    EXPECT_FALSE(readTextFile(root_ / "missing", out));
    EXPECT_FALSE(readTextFile(root_, out));  // a directory
    ASSERT_EQ(mkfifo((root_ / "fifo").c_str(), 0600), 0);
    EXPECT_FALSE(readTextFile(root_ / "fifo", out));  // must not wait for a writer
    EXPECT_EQ(out, "untouched");
}

TEST_F(StorageTest, AtomicWriteCreatesAndReplacesLeavingNoTemp) {
    const fs::path f = root_ / "gameSettings.xml";
    ASSERT_TRUE(writeFileAtomic(f, "first"));
    EXPECT_EQ(get(f), "first");
    ASSERT_TRUE(writeFileAtomic(f, "second, longer than the first"));
    EXPECT_EQ(get(f), "second, longer than the first");
    // Shrinking to nothing would expose a tail left over from the longer text.
    ASSERT_TRUE(writeFileAtomic(f, ""));
    EXPECT_EQ(get(f), "");
    EXPECT_EQ(others(root_, {"gameSettings.xml"}), std::vector<std::string>{});
}

// Restores a resource limit (and SIGXFSZ) when the scope ends.
struct LimitGuard {
    int resource;
    rlimit old{};
    void (*oldSig)(int) = nullptr;
    // The signal is ignored before the limit drops, because SIGXFSZ kills the process by default;
    // ignored, an oversized write fails with an error instead. Only the soft limit changes, so the
    // destructor can raise it again without privileges.
    LimitGuard(int r, rlim_t soft) : resource(r) {
        getrlimit(r, &old);
        oldSig = std::signal(SIGXFSZ, SIG_IGN);
        rlimit now = old;
        now.rlim_cur = soft;
        setrlimit(r, &now);
    }
    ~LimitGuard() {
        setrlimit(resource, &old);
        std::signal(SIGXFSZ, oldSig);
    }
};

TEST_F(StorageTest, FailedWriteLeavesTheOldFileAndNoTemp) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& dir, const fs::path& file)> prepare;
        std::function<bool(const fs::path& file)> write;
    };
    // 65536 bytes against a limit of 1024, so the write can fail after part of the data is already
    // on disk.
    const std::string big(64 * 1024, 'x');
    const std::vector<Case> cases = {
        {"the write runs out of space",
         [](const fs::path&, const fs::path&) {},
         [&](const fs::path& f) {
             LimitGuard g(RLIMIT_FSIZE, 1024);
             return writeFileAtomic(f, big);
         }},
        {"no temp file can be opened",
         [](const fs::path&, const fs::path&) {},
         [](const fs::path& f) {
             // dup returns the lowest free descriptor, and the limit is set to that number. If 0
             // to 4 are open it gives 5, and with a limit of 5 no further file can be opened.
             int lowestFree = dup(0);
             close(lowestFree);
             LimitGuard g(RLIMIT_NOFILE, static_cast<rlim_t>(lowestFree));
             return writeFileAtomic(f, "new");
         }},
        {"the target cannot be replaced",
         [](const fs::path& dir, const fs::path&) { fs::create_directory(dir / "block"); },
         [](const fs::path& f) { return writeFileAtomic(f.parent_path() / "block", "new"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = root_ / c.what;
        fs::create_directory(dir);
        const fs::path f = dir / "gameSettings.xml";
        put(f, "old progress");
        c.prepare(dir, f);
        EXPECT_FALSE(c.write(f));
        EXPECT_EQ(get(f), "old progress");
        // "block" exists only in the last case; listing it for the others is harmless, since
        // absent names are not reported.
        std::vector<std::string> expected = {"gameSettings.xml", "block"};
        EXPECT_EQ(others(dir, expected), std::vector<std::string>{});
    }
    EXPECT_FALSE(writeFileAtomic(root_ / "no/such/dir/f", "x"));
}

TEST_F(StorageTest, WriteIntoReadOnlyDirectoryFails) {
    const fs::path f = root_ / "f";
    put(f, "old");
    fs::permissions(root_, fs::perms::owner_read | fs::perms::owner_exec);
    // A privileged user can create files here despite the mode bits, and the write would then
    // succeed, so a probe decides whether the test means anything.
    if (int fd = open((root_ / "probe").c_str(), O_CREAT | O_WRONLY, 0600); fd >= 0) {
        close(fd);
        unlink((root_ / "probe").c_str());
        GTEST_SKIP() << "permissions are not enforced for this user";
    }
    EXPECT_FALSE(writeFileAtomic(f, "new"));
    fs::permissions(root_, fs::perms::owner_all);
    EXPECT_EQ(get(f), "old");
    EXPECT_EQ(others(root_, {"f"}), std::vector<std::string>{});
}

TEST_F(StorageTest, KeepAsideNeverOverwritesAnEarlierKeptFile) {
    const fs::path f = root_ / "gameSettings.xml";
    // Takes number 2 in advance: "one" goes to 1, "two" finds 2 occupied and goes to 3, and
    // "three" goes to 4.
    put(f.string() + ".broken-2", "someone else's");
    for (const char* content : {"one", "two", "three"}) {
        put(f, content);
        ASSERT_TRUE(keepAside(f).has_value());
        EXPECT_FALSE(fs::exists(f));
    }
    EXPECT_EQ(get(f.string() + ".broken-1"), "one");
    EXPECT_EQ(get(f.string() + ".broken-2"), "someone else's");
    EXPECT_EQ(get(f.string() + ".broken-3"), "two");
    EXPECT_EQ(get(f.string() + ".broken-4"), "three");

    fs::create_directory(f);  // an unreadable "file" can be a directory too
    auto kept = keepAside(f);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(*kept, fs::path(f.string() + ".broken-5"));
    EXPECT_TRUE(fs::is_directory(*kept));

    EXPECT_EQ(keepAside(root_ / "missing"), std::nullopt);
}

TEST_F(StorageTest, ReadRefusesAFileLargerThanItsLimit) {
    const fs::path f = root_ / "f";
    put(f, "0123456789");
    std::string s = "old";
    // The limit is inclusive: ten bytes pass at 10 and are refused at 9, with the output string
    // left alone.
    EXPECT_TRUE(readTextFile(f, s, 10));
    EXPECT_EQ(s, "0123456789");
    s = "old";
    EXPECT_FALSE(readTextFile(f, s, 9));
    EXPECT_EQ(s, "old");
}

TEST_F(StorageTest, StaleTempFilesAreRemovedAndNothingElse) {
    const fs::path file = root_ / "gameSettings.xml";
    put(file, "save");
    put(root_ / "outside", "keep me");
    // The order matters, as the code below picks entries by index: 2 is locked, 2 to 6 are plain
    // files, 7 is a directory and 8 a link.
    const std::vector<std::string> kept = {
        "gameSettings.xml", "outside",
        ".gameSettings.xml.tmp-held01",   // a live writer holds it
        ".gameSettings.xml.tmp-toolong",  // not a name mkostemp gives
        ".gameSettings.xml.tmp-12345",
        "gameSettings.xml.tmp-abc123",    // not ours: no leading dot
        ".other.xml.tmp-abc123",          // another file's temp
        ".gameSettings.xml.tmp-dir123",   // a directory
        ".gameSettings.xml.tmp-lnk123",   // a link: never followed
    };
    for (const char* stale : {".gameSettings.xml.tmp-abc123", ".gameSettings.xml.tmp-Zz9_xq"})
        put(root_ / stale, "<xml>cut o");
    for (size_t i = 2; i < 7; ++i) put(root_ / kept[i], "x");
    fs::create_directory(root_ / kept[7]);
    fs::create_symlink(root_ / "outside", root_ / kept[8]);
    // A flock belongs to the open file description, so this one conflicts with a separate open
    // even within the same process.
    const int held = ::open((root_ / kept[2]).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    EXPECT_EQ(removeStaleTempFiles(file), 2);
    EXPECT_TRUE(others(root_, kept).empty());
    // symlink_status looks at the link itself, so the check does not depend on its target.
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(fs::symlink_status(root_ / name))) << name;
    EXPECT_EQ(get(root_ / "outside"), "keep me");
    EXPECT_EQ(get(file), "save");

    ::close(held);  // its writer died: now it is stale too
    // Closing the only descriptor released the lock, and the same file now counts as stale.
    EXPECT_EQ(removeStaleTempFiles(file), 1);
    EXPECT_FALSE(fs::exists(root_ / kept[2]));
    EXPECT_EQ(removeStaleTempFiles(root_ / "missing-dir" / "gameSettings.xml"), 0);
}

}  // namespace
