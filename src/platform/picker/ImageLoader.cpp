/*
 * Runs a picture decode in a DecodeJob and polls it from a timer until it stops running. A
 * finished result becomes a Photo, anything else an error text, and then the matching callback
 * fires.
 */
#include "platform/picker/ImageLoader.h"

#include "platform/picker/DecodeJob.h"
#include "platform/time/Timer.h"

namespace pf::picker {

namespace {
constexpr double POLL_MS = 15;
}

ImageLoader::ImageLoader() = default;

// A decode still running is ended with its job.
ImageLoader::~ImageLoader() = default;

void ImageLoader::load(const MediaPromise& promise) {
    _content.reset();
    _error.clear();
    _job.reset();
    _job = std::make_unique<DecodeJob>(promise.path, samples);
    if (!_poll) {
        _poll = std::make_unique<Timer>(POLL_MS);
        _poll->onTimer = [this] { poll(); };
    }
    _poll->start();
}

bool ImageLoader::loading() const { return _job != nullptr; }

void ImageLoader::poll() {
    if (!_job) return;
    if (_job->poll() == DecodeJob::State::Running) return;
    // Taking the job out before the callbacks makes loading() false by then, so a callback can
    // start the next load without this one disturbing it.
    std::unique_ptr<DecodeJob> job = std::move(_job);
    _poll->stop();
    if (job->state() == DecodeJob::State::Done) _content = Photo::fromResult(std::move(job->result()));
    if (!_content) _error = job->error().empty() ? "no picture" : job->error();
    // The notice may drop this loader.
    auto cb = _content ? onComplete : onError;
    if (cb) cb();
}

void ImageLoader::waitAll() { DecodeJob::reapAll(); }

}  // namespace pf::picker
