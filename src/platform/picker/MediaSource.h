#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

namespace pf {
class Timer;
}

namespace pf::picker {

// What browsing handed over: a picture file, whose data the image loader reads later.
struct MediaPromise {
    std::string path;
    bool isAsync = true;  // a file is always read away from the frame thread
};

// The desktop's own file chooser, when one is installed: zenity, else kdialog, on PATH.
struct Chooser {
    std::string program;  // full path; empty when there is none
    bool kdialog = false;
};
Chooser findChooser();
// The user's pictures folder (XDG_PICTURES_DIR of user-dirs.dirs, else ~/Pictures, else home).
std::filesystem::path picturesDir();
// The chooser's arguments (program name first): starts in dir, offers the usual picture types.
std::vector<std::string> chooserArguments(const Chooser& c, const std::filesystem::path& dir);

// The device image picker: browses with the desktop's chooser started as a separate process,
// so frames, sound and input go on meanwhile; its answer arrives on a later frame.
class MediaSource {
public:
    MediaSource();
    ~MediaSource();  // a chooser still open is closed
    MediaSource(const MediaSource&) = delete;
    MediaSource& operator=(const MediaSource&) = delete;

    // Whether a chooser is installed (looked up on every call: PATH may change).
    static bool isSupported();

    // Opens the chooser; false when none could be started or one is open already.
    bool browseForImage();
    bool browsing() const { return _pid > 0; }

    std::function<void(const MediaPromise&)> onSelect;
    std::function<void()> onCancel;

private:
    void poll();
    void finishBrowse(int status);
    void stopChild();

    pid_t _pid = -1;
    int _fd = -1;
    std::string _out;
    std::unique_ptr<Timer> _poll;
};

}  // namespace pf::picker
