#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/picker/MediaSource.h"
#include "platform/picker/Photo.h"

namespace pf {
class Timer;
}

namespace pf::picker {

// Loads a chosen picture away from the frame thread; the completion or error notice comes on
// a later frame, from the frame thread. A loader destroyed while loading sends nothing: the
// decoded picture is dropped.
class ImageLoader {
public:
    ImageLoader();
    ~ImageLoader();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    void load(const MediaPromise& promise);
    bool loading() const;
    // The loaded picture after the completion notice; null before or after an error.
    const PhotoPtr& content() const { return _content; }
    const std::string& error() const { return _error; }

    std::function<void()> onComplete;
    std::function<void()> onError;

    // Waits for every load still running, also of loaders already gone (tests and exit).
    static void waitAll();

private:
    struct Job;
    void poll();

    std::shared_ptr<Job> _job;
    std::unique_ptr<Timer> _poll;
    PhotoPtr _content;
    std::string _error;
};

}  // namespace pf::picker
