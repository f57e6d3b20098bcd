#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/picker/ImageDecode.h"

namespace pf::picker {

// What a decode hands back: the picture's upright size, the copy to draw and the kept pixels.
struct DecodeResult {
    int width = 0, height = 0;
    int previewW = 0, previewH = 0;
    std::vector<std::uint32_t> preview;
    PixelSamples samples;
};

// One picture decoded by the photo decoder, a process of its own (see DecodeProtocol.h). Never
// blocks: poll() moves it on, and a job dropped or ended kills the process without waiting
// for it. At most one runs: starting one ends the one before.
class DecodeJob {
public:
    enum class State { Running, Done, Failed };

    // Starts the decoder on a file. A path that names no plain file, or holds a line break or a
    // zero byte, fails at once (state Failed).
    DecodeJob(const std::string& path, SamplePlanMaker plan);
    ~DecodeJob();
    DecodeJob(const DecodeJob&) = delete;
    DecodeJob& operator=(const DecodeJob&) = delete;

    State poll();
    State state() const { return _state; }
    const std::string& error() const { return _error; }
    DecodeResult& result() { return _result; }
    // Ends the decode (its process killed); the state becomes Failed.
    void cancel(const std::string& why);

    // The decoder's process (-1 once it is gone or was never started).
    pid_t pid() const { return _pid; }

    // Where the decoder is: next to the running program, unless told otherwise (tests).
    static std::filesystem::path decoderPath();
    static void useDecoder(const std::filesystem::path& exe);  // empty: the one next to the program
    // Waits for the processes of ended decodes (tests and tools; the game never needs to).
    static void reapAll();

private:
    void fail(const std::string& why);
    void stop();
    bool sendPlan();
    bool readResult();

    State _state = State::Running;
    std::string _error;
    pid_t _pid = -1;
    int _sizeFd = -1, _planFd = -1, _resultFd = -1;
    std::vector<char> _sizeMsg;
    std::vector<char> _planMsg;
    std::size_t _planSent = 0;
    bool _planReady = false;
    SamplePlanMaker _makePlan;
    DecodeResult _result;
    std::chrono::steady_clock::time_point _deadline;
};

}  // namespace pf::picker
