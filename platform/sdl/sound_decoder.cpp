// Decodes sounds on a thread of its own.
#include "sdl/sound_decoder.h"

#include "core/errors.h"
#include "posix/file_descriptor.h"
#include "sdl/sdl_library.h"

#include <algorithm>
#include <new>
#include <optional>
#include <pthread.h>
#include <system_error>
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

// The samples of a file, in their own format, converted to the device's as they come.
class Converter {
public:
    Converter(const SdlLibrary& sdl, SDL_AudioFormat format, int channels, int rate, std::size_t frames,
              const std::string& path)
        : sdl_(sdl), path_(path), format_(format),
          frameBytes_(static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels)),
          rate_(static_cast<std::size_t>(rate)), frames_(frames),
          stream_(sdl.NewAudioStream(format, static_cast<Uint8>(channels), rate, AUDIO_F32SYS, 1, kMixRate))
    {
        if (stream_ == nullptr)
            throwSdlError(sdl_, path_);
        samples_.reserve(convertedFrames() + kMixRate);
    }
    ~Converter() { sdl_.FreeAudioStream(stream_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    void put(const void* bytes, std::size_t count)
    {
        if (sdl_.AudioStreamPut(stream_, bytes, static_cast<int>(count)) != 0)
            throwSdlError(sdl_, path_);
        take();
    }

    std::vector<float> finish()
    {
        // SDL's resampler keeps back the last few thousandths of a second of its input, even when flushed:
        // silence after the sound pushes them through, and the sound is cut to its own length again.
        if (convertedFrames() != frames_) {
            const std::size_t padding = rate_ * 2048 / kMixRate + 1024;
            const std::vector<Uint8> silence(padding * frameBytes_, format_ == AUDIO_U8 ? 0x80 : 0);
            put(silence.data(), silence.size());
        }
        if (sdl_.AudioStreamFlush(stream_) != 0)
            throwSdlError(sdl_, path_);
        take();
        samples_.resize(std::min(samples_.size(), convertedFrames()));
        return std::move(samples_);
    }

private:
    std::size_t convertedFrames() const { return (frames_ * kMixRate + rate_ - 1) / rate_; }

    // Moves everything converted so far to the end of the samples.
    void take()
    {
        const int available = sdl_.AudioStreamAvailable(stream_);
        if (available <= 0)
            return;
        const std::size_t had = samples_.size();
        samples_.resize(had + static_cast<std::size_t>(available) / sizeof(float));
        const int got = sdl_.AudioStreamGet(stream_, samples_.data() + had, available);
        if (got < 0)
            throwSdlError(sdl_, path_);
        samples_.resize(had + static_cast<std::size_t>(got) / sizeof(float));
    }

    const SdlLibrary& sdl_;
    const std::string& path_;
    SDL_AudioFormat format_;
    std::size_t frameBytes_;
    std::size_t rate_;
    std::size_t frames_;
    SDL_AudioStream* stream_;
    std::vector<float> samples_;
};

// The format of SDL's stream that the file's samples are in as they lie, for integer PCM of 8, 16 or 32 bits and
// 32-bit floats, plain or in the extensible header; none for the formats that SDL's loader has to decode first.
std::optional<SDL_AudioFormat> plainFormat(const WaveHeader& header)
{
    std::uint16_t tag = header.formatTag;
    if (tag == 0xFFFE && header.formatChunk.size() >= 26)
        tag = static_cast<std::uint16_t>(static_cast<unsigned char>(header.formatChunk[24])
                                         | static_cast<unsigned char>(header.formatChunk[25]) << 8);
    if (tag == 1 && header.bitsPerSample == 8)
        return AUDIO_U8;
    if (tag == 1 && header.bitsPerSample == 16)
        return AUDIO_S16LSB;
    if (tag == 1 && header.bitsPerSample == 32)
        return AUDIO_S32LSB;
    if (tag == 3 && header.bitsPerSample == 32)
        return AUDIO_F32LSB;
    return std::nullopt;
}

// Plain samples straight from the file, a piece at a time: no more of the file is ever in memory.
std::vector<float> decodePlain(const SdlLibrary& sdl, int fd, const WaveHeader& header, SDL_AudioFormat format,
                               const std::string& path, const std::atomic<bool>& stop)
{
    const std::size_t frames = header.dataBytes / header.blockAlign;
    Converter converter(sdl, format, header.channels, static_cast<int>(header.rate), frames, path);
    const std::size_t bytes = frames * header.blockAlign;
    std::vector<Uint8> piece(std::max<std::size_t>(header.blockAlign, kPieceBytes / header.blockAlign * header.blockAlign));
    for (std::size_t done = 0; done < bytes; done += piece.size()) {
        if (stop.load(std::memory_order_relaxed))
            return {};
        const std::size_t count = std::min(piece.size(), bytes - done);
        if (readAt(fd, header.dataOffset + done, piece.data(), count) != count)
            throw Error("Couldn't open " + path);
        converter.put(piece.data(), count);
    }
    return converter.finish();
}

// The other formats as SDL's loader decodes them, the whole file at once.
std::vector<float> decodeWithLoader(const SdlLibrary& sdl, int fd, const std::string& path, const std::atomic<bool>& stop)
{
    SDL_AudioSpec format{};
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    sdl.ClearError();
    SDL_RWops* source = readFromStart(sdl, fd);
    if (source == nullptr || !sdl.LoadWAV_RW(source, 1, &format, &bytes, &length))
        throwSdlError(sdl, path);
    const auto freeWave = [&sdl](Uint8* wave) { sdl.FreeWAV(wave); };
    const std::unique_ptr<Uint8, decltype(freeWave)> wave(bytes, freeWave);
    const auto frameBytes = static_cast<std::size_t>(std::max(1, SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels));
    Converter converter(sdl, format.format, format.channels, format.freq, length / frameBytes, path);
    const std::size_t piece = std::max(frameBytes, kPieceBytes / frameBytes * frameBytes);
    for (std::size_t done = 0; done < length; done += piece) {
        if (stop.load(std::memory_order_relaxed))
            return {};
        converter.put(bytes + done, std::min<std::size_t>(piece, length - done));
    }
    return converter.finish();
}

} // namespace

std::vector<float> decodeSound(const SdlLibrary& sdl, int fd, const WaveHeader& header, const std::string& path,
                               const std::atomic<bool>& stop)
{
    if (const std::optional<SDL_AudioFormat> format = plainFormat(header))
        return decodePlain(sdl, fd, header, *format, path, stop);
    return decodeWithLoader(sdl, fd, path, stop);
}

SoundDecoder::~SoundDecoder()
{
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
}

void SoundDecoder::decode(std::shared_ptr<Sound> sound, SoundFile file, WaveHeader header, std::string path,
                          const SdlLibrary& sdl)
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
    jobs_.push_back(Job{std::move(sound), std::move(file), std::move(header), std::move(path), &sdl});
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
        job.sound->finish(decodeSound(*job.sdl, job.file.file.get(), job.header, job.path, stopping_));
    } catch (const Error& error) {
        job.sound->fail(error.what());
    } catch (const std::bad_alloc&) {
        job.sound->fail("Couldn't open " + job.path);
    }
}

} // namespace platform
