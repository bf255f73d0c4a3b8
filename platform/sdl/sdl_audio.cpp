// Sound players on SDL that keep an audio device, and the threads that go with it, only while sounds keep coming.
#include "sdl/sdl_audio.h"

#include "core/errors.h"
#include "posix/regular_file.h"
#include "core/timer.h"
#include "sdl/audio_device.h"
#include "sdl/mixer.h"
#include "sdl/sdl_library.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

namespace {

// How long the device stays open after the last sound was asked for: longer than the slowest pace (3.5 s)
// plus the longest sound (0.8 s), and than the pause between two games at that pace (the result window's
// 2.5 s, the shuffles, then one pace), so that a playing screensaver never closes and reopens its device.
constexpr unsigned kKeepOpenMs = 10'000;

// After a device failed to open, none is asked for during this long, doubled with each failure in a row up
// to the longest rest. A failed open costs over ten milliseconds of the keeper's thread.
constexpr unsigned kFirstRestMs = 1'000;
constexpr unsigned kLongestRestMs = 32'000;

[[noreturn]] void throwSdlError(const SdlLibrary& sdl, const std::string& path)
{
    const std::string text = sdl.GetError();
    throw Error(text.empty() ? "Couldn't open " + path : text);
}

// A sound of a minute and a half at CD quality; a longer file is no sound the program was given.
constexpr std::size_t kMaxSoundBytes = 16 << 20;

// The sound's file, opened as every file a user can reach is opened: a FIFO or a device in its place must not
// hold the program up or fill its memory.
FileDescriptor openSoundFile(const std::string& path)
{
    try {
        return openRegularFile(path, kMaxSoundBytes);
    } catch (const Error&) {
        throw Error("Couldn't open " + path);
    }
}

// The same file for SDL to read, and to close when it is done.
SDL_RWops* soundStream(const SdlLibrary& sdl, const std::string& path)
{
    FileDescriptor file = openSoundFile(path);
    FILE* stream = ::fdopen(file.get(), "rb");
    if (stream == nullptr)
        throw Error("Couldn't open " + path);
    file.release();
    SDL_RWops* rw = sdl.RWFromFP(stream, SDL_TRUE);
    if (rw == nullptr) {
        std::fclose(stream);
        throwSdlError(sdl, path);
    }
    return rw;
}

// Loads a wave file and converts it to the device's format; neither needs SDL initialised.
std::vector<float> loadSound(const SdlLibrary& sdl, const std::string& path)
{
    SDL_AudioSpec audioFormat{};
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    sdl.ClearError();
    if (!sdl.LoadWAV_RW(soundStream(sdl, path), 1, &audioFormat, &bytes, &length))
        throwSdlError(sdl, path);
    const auto freeWave = [&sdl](Uint8* wave) { sdl.FreeWAV(wave); };
    const std::unique_ptr<Uint8, decltype(freeWave)> wave(bytes, freeWave);

    const auto freeStream = [&sdl](SDL_AudioStream* stream) { sdl.FreeAudioStream(stream); };
    const std::unique_ptr<SDL_AudioStream, decltype(freeStream)> stream(
        sdl.NewAudioStream(audioFormat.format, audioFormat.channels, audioFormat.freq, AUDIO_F32SYS, 1, AudioDevice::kRate),
        freeStream);
    if (!stream || sdl.AudioStreamPut(stream.get(), bytes, static_cast<int>(length)) != 0
        || sdl.AudioStreamFlush(stream.get()) != 0)
        throwSdlError(sdl, path);
    const int available = sdl.AudioStreamAvailable(stream.get());
    std::vector<float> samples(static_cast<std::size_t>(available) / sizeof(float));
    const int got = sdl.AudioStreamGet(stream.get(), samples.data(), available);
    if (got < 0)
        throwSdlError(sdl, path);
    samples.resize(static_cast<std::size_t>(got) / sizeof(float));
    return samples;
}

// Without SDL nothing can sound, but a file that is not there is still the error it would be with SDL.
void checkReadable(const std::string& path)
{
    openSoundFile(path);
}

} // namespace

// One device for all the players of an SdlAudio, mixing their voices: a hit and a miss overlap on drivers
// that offer a single device, and a sound server sees one client rather than one per player.
struct SdlAudio::Shared {
    explicit Shared(EventLoop& eventLoop)
        : loop(eventLoop), idle(eventLoop, kKeepOpenMs, [this] { idleOver(); }),
          rest(eventLoop, kFirstRestMs, [this] { rest.setEnabled(false); })
    {
    }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

    // SDL, loaded at the first sound; nothing when it is not installed.
    const SdlLibrary* library()
    {
        if (!sdlLooked) {
            sdlLooked = true;
            sdl = SdlLibrary::load();
            if (!sdl) {
                std::fputs("Varnika: no SDL2 library; playing silently\n", stderr);
                return nullptr;
            }
            // Initialising audio brings up SDL's event subsystem too, which would take SIGTERM and SIGINT
            // from the program's own handling; the override wins over an SDL_NO_SIGNAL_HANDLERS in the
            // environment. Set here, before any thread of ours reaches SDL.
            sdl->SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
        }
        return sdl ? &*sdl : nullptr;
    }

    void play(Voice& voice)
    {
        if (voice.samples.empty() || rest.enabled() || !library())
            return;
        if (!device.play(voice, *sdl)) {
            const int failures = std::clamp(device.failuresInRow(), 1, 16);
            rest.setInterval(std::min(kLongestRestMs, kFirstRestMs << (failures - 1)));
            rest.setEnabled(true);
            return;
        }
        // Disabling first makes the period start afresh.
        idle.setEnabled(false);
        idle.setEnabled(true);
    }

    // No sound was asked for during the whole period; one longer than that may still be playing.
    void idleOver()
    {
        if (!device.sounding()) {
            idle.setEnabled(false);
            device.release();
        }
    }

    EventLoop& loop;
    std::optional<SdlLibrary> sdl;
    bool sdlLooked = false;
    // Declared after the library, so that the device has closed before SDL's functions go.
    AudioDevice device;
    Timer idle; // runs while the device is wanted
    Timer rest; // enabled while no device is to be asked for
};

namespace {

class SdlPlayer final : public MediaPlayer {
public:
    explicit SdlPlayer(std::shared_ptr<SdlAudio::Shared> shared) : shared_(std::move(shared))
    {
        shared_->device.addVoice(voice_);
    }

    ~SdlPlayer() override { shared_->device.removeVoice(voice_); }

    SdlPlayer(const SdlPlayer&) = delete;
    SdlPlayer& operator=(const SdlPlayer&) = delete;

    void open(const std::string& path) override
    {
        // The old sound is cut off at once, whether the new one loads or not.
        shared_->device.setSound(voice_, {});
        const SdlLibrary* sdl = shared_->library();
        if (!sdl) {
            checkReadable(path);
            return;
        }
        shared_->device.setSound(voice_, loadSound(*sdl, path));
    }

    void play() override { shared_->play(voice_); }

private:
    std::shared_ptr<SdlAudio::Shared> shared_;
    Voice voice_;
};

} // namespace

SdlAudio::SdlAudio(EventLoop& loop) : shared_(std::make_shared<Shared>(loop)) {}

SdlAudio::~SdlAudio() = default;

std::unique_ptr<MediaPlayer> SdlAudio::makePlayer()
{
    return std::make_unique<SdlPlayer>(shared_);
}

} // namespace platform
