#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pf::storage {

// The application's private data directory: $DROVETTA_DATA_DIR if set, else
// $XDG_DATA_HOME/drovetta, else ~/.local/share/drovetta. Created on demand;
// the path is returned even when it could not be created (writes then fail).
std::filesystem::path dataDir();

// Reads the whole file as bytes. False if it is missing, not a regular
// readable file, larger than maxBytes (found before reading it), or a read
// fails; `out` is left unchanged then.
bool readTextFile(const std::filesystem::path& file, std::string& out,
                  std::size_t maxBytes = SIZE_MAX);

// Replaces the file's content so that a crash leaves the old or the new file,
// never a partial one: temp file in the same directory, fsync, rename, fsync of
// the directory. On failure the temp file is removed, the old file is left as
// it was and false is returned with errno telling why. The temp file is locked
// while it is written.
bool writeFileAtomic(const std::filesystem::path& file, std::string_view content);

// Removes the temp files of writeFileAtomic for `file` that no live writer holds
// (left by a process killed during a write). Only regular files of this user named
// as writeFileAtomic names them are touched. Returns how many were removed.
int removeStaleTempFiles(const std::filesystem::path& file);

// Renames `file` to the first free name "<file>.broken-1", "-2", ... without
// ever replacing an earlier kept file. Returns the new name, or nothing when
// the file does not exist or cannot be renamed.
std::optional<std::filesystem::path> keepAside(const std::filesystem::path& file);

// The data folder's lock: LOCK_FILE in it, held with flock while a game runs on the folder, so
// that two copies never write over each other's progress. Let go when the object goes or the
// process ends, however it ends.
class DataDirLock {
public:
    static constexpr const char* LOCK_FILE = "drovetta.lock";
    // The lock on dir. Nothing when another process holds it, or when no lock can be had on a
    // folder that a save could be written to (the lock file a link, a directory, unreadable);
    // whyNot then ends the sentence "the data folder DIR ...". A folder that cannot be written
    // gets a lock that holds nothing: no save can be written there either.
    static std::unique_ptr<DataDirLock> take(const std::filesystem::path& dir, std::string* whyNot = nullptr);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

private:
    explicit DataDirLock(int fd) : _fd(fd) {}
    int _fd;
};

// At a program's start, before anything reads the save: takes the lock of dataDir() for the
// rest of the run. False, said on one line on stderr, when take() refuses it.
bool lockDataDirForRun(const char* program);

}  // namespace pf::storage
