#include "platform/picker/ImageLoader.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/time/Timer.h"

namespace pf::picker {

struct ImageLoader::Job {
    std::mutex m;
    bool done = false;
    DecodedImage result;
};

namespace {

constexpr double POLL_MS = 15;

// Decoding threads, joined once they are done (at the latest at exit), never left running
// past the process's end.
class Workers {
public:
    ~Workers() { joinAll(); }
    void add(std::thread t) {
        std::lock_guard<std::mutex> lk(_m);
        reapLocked();
        _threads.push_back(std::move(t));
    }
    void finished(std::thread::id id) {
        std::lock_guard<std::mutex> lk(_m);
        _done.push_back(id);
        _cv.notify_all();
    }
    void joinAll() {
        std::vector<std::thread> all;
        {
            std::lock_guard<std::mutex> lk(_m);
            all.swap(_threads);
            _done.clear();
        }
        for (auto& t : all)
            if (t.joinable()) t.join();
    }

private:
    void reapLocked() {
        for (auto it = _threads.begin(); it != _threads.end();) {
            auto d = std::find(_done.begin(), _done.end(), it->get_id());
            if (d != _done.end()) {
                it->join();
                _done.erase(d);
                it = _threads.erase(it);
            } else {
                ++it;
            }
        }
    }
    std::mutex _m;
    std::condition_variable _cv;
    std::vector<std::thread> _threads;
    std::vector<std::thread::id> _done;
};

Workers& workers() {
    static Workers w;
    return w;
}

}  // namespace

ImageLoader::ImageLoader() = default;

// The job stays with its thread; whatever it decodes for a gone loader is dropped with it.
ImageLoader::~ImageLoader() = default;

void ImageLoader::load(const MediaPromise& promise) {
    initDecoders();
    _content.reset();
    _error.clear();
    auto job = std::make_shared<Job>();
    _job = job;
    std::string path = promise.path;
    workers().add(std::thread([job, path] {
        DecodedImage img = decodeImageFile(path);
        {
            std::lock_guard<std::mutex> lk(job->m);
            job->result = std::move(img);
            job->done = true;
        }
        workers().finished(std::this_thread::get_id());
    }));
    if (!_poll) {
        _poll = std::make_unique<Timer>(POLL_MS);
        _poll->onTimer = [this] { poll(); };
    }
    _poll->start();
}

bool ImageLoader::loading() const { return _job != nullptr; }

void ImageLoader::poll() {
    if (!_job) return;
    DecodedImage img;
    {
        std::lock_guard<std::mutex> lk(_job->m);
        if (!_job->done) return;
        img = std::move(_job->result);
    }
    _job.reset();
    _poll->stop();
    bool ok = img.ok;
    if (ok) _content = Photo::fromDecoded(std::move(img));
    else _error = img.error;
    // The notice may drop this loader.
    auto cb = (ok && _content) ? onComplete : onError;
    if (cb) cb();
}

void ImageLoader::waitAll() { workers().joinAll(); }

}  // namespace pf::picker
