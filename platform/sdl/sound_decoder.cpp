// Decodes sounds on a thread of its own.
#include "sdl/sound_decoder.h"

#include "core/errors.h"
#include "sdl/sdl_library.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <new>
#include <pthread.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// Bytes of the file's samples converted at a time: the conversion's own buffers stay this small, and a stop
// is heard within a piece.
constexpr std::size_t kPieceBytes = 64 << 10;

[[noreturn]] void throwSdlError(const SdlLibrary& sdl, const std::string& path)
{
    const std::string text = sdl.GetError();
    throw Error(text.empty() ? "Couldn't open " + path : text);
}

// The same file for SDL to read from its start, on a descriptor of its own that SDL closes.
SDL_RWops* readFromStart(const SdlLibrary& sdl, int fd, const std::string& path)
{
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    FILE* stream = copy < 0 ? nullptr : ::fdopen(copy, "rb");
    if (stream == nullptr) {
        if (copy >= 0)
            ::close(copy);
        throw Error("Couldn't open " + path);
    }
    std::rewind(stream);
    SDL_RWops* source = sdl.RWFromFP(stream, SDL_TRUE);
    if (source == nullptr) {
        std::fclose(stream);
        throwSdlError(sdl, path);
    }
    return source;
}

// Moves everything the stream has converted so far to the end of `samples`.
void takeConverted(const SdlLibrary& sdl, SDL_AudioStream* stream, std::vector<float>& samples, const std::string& path)
{
    const int available = sdl.AudioStreamAvailable(stream);
    if (available <= 0)
        return;
    const std::size_t had = samples.size();
    samples.resize(had + static_cast<std::size_t>(available) / sizeof(float));
    const int got = sdl.AudioStreamGet(stream, samples.data() + had, available);
    if (got < 0)
        throwSdlError(sdl, path);
    samples.resize(had + static_cast<std::size_t>(got) / sizeof(float));
}

} // namespace

std::vector<float> decodeSound(const SdlLibrary& sdl, int fd, const std::string& path, const std::atomic<bool>& stop)
{
    SDL_AudioSpec format{};
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    sdl.ClearError();
    if (!sdl.LoadWAV_RW(readFromStart(sdl, fd, path), 1, &format, &bytes, &length))
        throwSdlError(sdl, path);
    const auto freeWave = [&sdl](Uint8* wave) { sdl.FreeWAV(wave); };
    const std::unique_ptr<Uint8, decltype(freeWave)> wave(bytes, freeWave);

    const auto freeStream = [&sdl](SDL_AudioStream* stream) { sdl.FreeAudioStream(stream); };
    const std::unique_ptr<SDL_AudioStream, decltype(freeStream)> stream(
        sdl.NewAudioStream(format.format, format.channels, format.freq, AUDIO_F32SYS, 1, kMixRate), freeStream);
    if (!stream)
        throwSdlError(sdl, path);
    const std::size_t frameBytes = std::max<std::size_t>(1, SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels);
    const std::size_t piece = std::max(frameBytes, kPieceBytes / frameBytes * frameBytes);
    const std::size_t frames = length / frameBytes;
    const std::size_t converted = (frames * kMixRate + static_cast<std::size_t>(format.freq) - 1) / static_cast<std::size_t>(format.freq);
    std::vector<float> samples;
    samples.reserve(converted + kMixRate);
    for (std::size_t done = 0; done < length; done += piece) {
        if (stop.load(std::memory_order_relaxed))
            return samples;
        const std::size_t count = std::min<std::size_t>(piece, length - done);
        if (sdl.AudioStreamPut(stream.get(), bytes + done, static_cast<int>(count)) != 0)
            throwSdlError(sdl, path);
        takeConverted(sdl, stream.get(), samples, path);
    }
    // SDL's resampler keeps back the last few thousandths of a second of its input, even when flushed: silence
    // after the sound pushes them through, and the sound is cut to its own length again.
    if (converted != frames) {
        const std::size_t padding = static_cast<std::size_t>(format.freq) * 2048 / kMixRate + 1024;
        const std::vector<Uint8> silence(padding * frameBytes, format.format == AUDIO_U8 ? 0x80 : 0);
        if (sdl.AudioStreamPut(stream.get(), silence.data(), static_cast<int>(silence.size())) != 0)
            throwSdlError(sdl, path);
    }
    if (sdl.AudioStreamFlush(stream.get()) != 0)
        throwSdlError(sdl, path);
    takeConverted(sdl, stream.get(), samples, path);
    samples.resize(std::min(samples.size(), converted));
    return samples;
}

SoundDecoder::~SoundDecoder()
{
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
}

void SoundDecoder::decode(std::shared_ptr<Sound> sound, SoundFile file, std::string path, const SdlLibrary& sdl)
{
    const std::lock_guard lock(mutex_);
    // A file that changed again before its last version was decoded: only the newest is worth the work, and the
    // queue stays as short as the number of files however often they change.
    std::erase_if(jobs_, [&path](Job& job) {
        if (job.path != path)
            return false;
        job.sound->finish({});
        return true;
    });
    jobs_.push_back(Job{std::move(sound), std::move(file), std::move(path), &sdl});
    if (running_)
        return;
    // A thread that is no longer running has nothing left to do but return, so the join is immediate.
    if (thread_.joinable())
        thread_.join();
    try {
        thread_ = std::thread([this] { run(); });
        running_ = true;
    } catch (const std::system_error&) {
        jobs_.back().sound->fail("Couldn't open " + jobs_.back().path);
        jobs_.pop_back();
    }
}

void SoundDecoder::run()
{
    ::pthread_setname_np(::pthread_self(), "sound decoder");
    std::unique_lock lock(mutex_);
    while (!jobs_.empty() && !stopping_) {
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        finish(std::move(job));
        lock.lock();
    }
    running_ = false;
}

// Taking the job whole, so that its file is closed, and its sound let go of when no player holds it, before the
// next one.
void SoundDecoder::finish(Job job)
{
    try {
        job.sound->finish(decodeSound(*job.sdl, job.file.file.get(), job.path, stopping_));
    } catch (const Error& error) {
        job.sound->fail(error.what());
    } catch (const std::bad_alloc&) {
        job.sound->fail("Couldn't open " + job.path);
    }
}

} // namespace platform
