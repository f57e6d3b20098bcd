#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/picker/ImageDecode.h"
#include "platform/picker/MediaSource.h"
#include "platform/picker/Photo.h"

namespace pf {
class Timer;
}

namespace pf::picker {

class DecodeJob;

// Loads a chosen picture through the photo decoder, a process of its own with limits on its
// memory and time; the completion or error notice comes on a later frame, from the frame
// thread. One load runs at a time: a new one, or a loader destroyed while loading, ends the
// one before (its process killed, never waited for) and nothing of it is delivered.
class ImageLoader {
public:
    ImageLoader();
    ~ImageLoader();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    // Which full-size pixels the loaded photo keeps (set before load; none when unset).
    SamplePlanMaker samples;

    void load(const MediaPromise& promise);
    bool loading() const;
    // The loaded picture after the completion notice; null before or after an error.
    const PhotoPtr& content() const { return _content; }
    const std::string& error() const { return _error; }

    std::function<void()> onComplete;
    std::function<void()> onError;

    // Waits until the processes of ended loads are gone (tests and tools).
    static void waitAll();

private:
    void poll();

    std::unique_ptr<DecodeJob> _job;
    std::unique_ptr<Timer> _poll;
    PhotoPtr _content;
    std::string _error;
};

}  // namespace pf::picker
