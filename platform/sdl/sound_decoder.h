// Decodes sounds on a thread of its own, so that no step of the program waits while a file is read and converted
// to the device's format.
#pragma once

#include "sdl/mixer.h"
#include "sdl/sound_file.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

struct SdlLibrary;

// The sounds are decoded one after the other, on a thread that lives only while there are sounds to decode.
// Every member is called on the program's thread.
class SoundDecoder {
public:
    SoundDecoder() = default;
    // Stops the decoding under way at its next piece and waits for the thread.
    ~SoundDecoder();
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    // Decodes the file, whose header has been judged, and finishes the sound with its samples, or fails it with
    // SDL's words (or "Couldn't open <path>"). A sound of the same path still waiting its turn is finished
    // silent instead: the file has changed since. SDL must stay loaded while the decoder lives.
    void decode(std::shared_ptr<Sound> sound, SoundFile file, WaveHeader header, std::string path, const SdlLibrary& sdl);

private:
    struct Job {
        std::shared_ptr<Sound> sound;
        SoundFile file;
        WaveHeader header;
        std::string path;
        const SdlLibrary* sdl;
    };

    void run();
    void finish(Job job);

    std::mutex mutex_; // over the jobs and running_
    std::deque<Job> jobs_;
    bool running_ = false; // the thread has work left; once false it only returns
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// The file's sound in the device's format, converted piece by piece; raises Error with SDL's words. Plain PCM
// and floats are read from the file a piece at a time, other formats decoded by SDL's loader first. Gives up,
// with nothing, once `stop` is set.
std::vector<float> decodeSound(const SdlLibrary& sdl, int fd, const WaveHeader& header, const std::string& path,
                               const std::atomic<bool>& stop);

} // namespace platform
