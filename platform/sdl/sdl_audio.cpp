// Sound players on SDL that keep an audio device, and SDL's audio threads, only while a sound plays.
#include "sdl/sdl_audio.h"

#include "core/errors.h"
#include "core/regular_file.h"
#include "core/timer.h"
#include "sdl/mixer.h"
#include "sdl/sdl_library.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

namespace {

// The device's format: every sound is converted to it at open, so the callback only adds floats.
constexpr int kRate = 44100;
// Samples per device buffer: about 23 ms, short enough to keep a sound in step with the picture.
constexpr Uint16 kBufferSamples = 1024;

// Time given to a sound beyond its own length before the device may close: the device's buffer and the sound
// server's latency still hold the last few tens of milliseconds when the sound has left our hands.
constexpr unsigned kCloseMarginMs = 150;

// After a device failed to open, none is tried for this long. Each attempt on a machine without sound costs
// over ten milliseconds and a page of ALSA complaints on stderr; at the fastest pace that would be every move.
constexpr unsigned kRetryAfterMs = 30'000;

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
        sdl.NewAudioStream(audioFormat.format, audioFormat.channels, audioFormat.freq, AUDIO_F32SYS, 1, kRate), freeStream);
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
        : loop(eventLoop), rest(eventLoop, kRetryAfterMs, [this] { rest.setEnabled(false); })
    {
    }
    ~Shared() { closeDevice(); }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

    // SDL, loaded at the first sound; nothing when it is not installed.
    const SdlLibrary* library()
    {
        if (!sdlLooked) {
            sdlLooked = true;
            sdl = SdlLibrary::load();
        }
        return sdl ? &*sdl : nullptr;
    }

    // Holds the device's lock while the loop's thread changes what the device's thread reads; with no
    // device open there is no other thread and nothing to lock.
    class DeviceLock {
    public:
        explicit DeviceLock(const Shared& shared) : shared_(shared), device_(shared.device)
        {
            if (device_ != 0)
                shared_.sdl->LockAudioDevice(device_);
        }
        ~DeviceLock()
        {
            if (device_ != 0)
                shared_.sdl->UnlockAudioDevice(device_);
        }
        DeviceLock(const DeviceLock&) = delete;
        DeviceLock& operator=(const DeviceLock&) = delete;

    private:
        const Shared& shared_;
        SDL_AudioDeviceID device_;
    };

    bool openDevice()
    {
        if (device != 0)
            return true;
        if (rest.enabled() || !library())
            return false;
        // Initialising audio brings up SDL's event subsystem too, which would take SIGTERM and SIGINT from
        // the program's own handling; the override wins over an SDL_NO_SIGNAL_HANDLERS in the environment.
        sdl->SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
        if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) {
            rest.setEnabled(true);
            return false;
        }
        // No changes allowed: SDL converts from our format to whatever the hardware takes.
        SDL_AudioSpec wanted{};
        wanted.freq = kRate;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = 1;
        wanted.samples = kBufferSamples;
        wanted.callback = &Shared::fill;
        wanted.userdata = this;
        device = sdl->OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (device == 0) {
            // SDL counts initialisations, so this undoes only ours.
            sdl->QuitSubSystem(SDL_INIT_AUDIO);
            rest.setEnabled(true);
            return false;
        }
        sdl->PauseAudioDevice(device, 0);
        return true;
    }

    // A player's sound is over; with the last of them the device closes, and SDL's audio threads end.
    void release()
    {
        if (--sounding == 0)
            closeDevice();
    }

    void closeDevice()
    {
        if (device == 0)
            return;
        sdl->CloseAudioDevice(device);
        device = 0;
        sdl->QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Runs on the device's thread, with the device locked.
    static void SDLCALL fill(void* userdata, Uint8* stream, int length)
    {
        auto& self = *static_cast<Shared*>(userdata);
        mixVoices(self.voices, reinterpret_cast<float*>(stream), static_cast<std::size_t>(length) / sizeof(float));
    }

    EventLoop& loop;
    std::optional<SdlLibrary> sdl;
    bool sdlLooked = false;
    Timer rest; // enabled while no device is to be tried
    SDL_AudioDeviceID device = 0;
    std::vector<Voice*> voices; // every player's, whether sounding or not
    int sounding = 0;           // players whose sound has not had its time yet
};

namespace {

class SdlPlayer final : public MediaPlayer {
public:
    explicit SdlPlayer(std::shared_ptr<SdlAudio::Shared> shared)
        : shared_(std::move(shared)), closeTimer_(shared_->loop, 0, [this] { finish(); })
    {
        const SdlAudio::Shared::DeviceLock lock(*shared_);
        shared_->voices.push_back(&voice_);
    }

    ~SdlPlayer() override
    {
        finish();
        const SdlAudio::Shared::DeviceLock lock(*shared_);
        std::erase(shared_->voices, &voice_);
    }

    SdlPlayer(const SdlPlayer&) = delete;
    SdlPlayer& operator=(const SdlPlayer&) = delete;

    void open(const std::string& path) override
    {
        // The old sound is cut off at once, but the device is left to the close timer: the program opens its
        // sound again before every play, and closing here would reopen the device at every move.
        {
            const SdlAudio::Shared::DeviceLock lock(*shared_);
            voice_.samples.clear();
            voice_.silence();
        }
        const SdlLibrary* sdl = shared_->library();
        if (!sdl) {
            checkReadable(path);
            return;
        }
        std::vector<float> samples = loadSound(*sdl, path);
        const SdlAudio::Shared::DeviceLock lock(*shared_);
        voice_.samples = std::move(samples);
        voice_.silence();
    }

    void play() override
    {
        if (voice_.samples.empty() || !shared_->openDevice())
            return;
        {
            // Only the position goes back: replaying at the fastest pace cuts the sound off and starts it
            // again, and nothing piles up behind it.
            const SdlAudio::Shared::DeviceLock lock(*shared_);
            voice_.restart();
        }
        // Disabling first makes the period start afresh even when the interval is unchanged.
        closeTimer_.setEnabled(false);
        closeTimer_.setInterval(durationMs() + kCloseMarginMs);
        closeTimer_.setEnabled(true);
        if (!sounding_) {
            sounding_ = true;
            ++shared_->sounding;
        }
    }

private:
    unsigned durationMs() const
    {
        return static_cast<unsigned>((voice_.samples.size() * 1000 + kRate - 1) / kRate);
    }

    // The sound has had its time.
    void finish()
    {
        closeTimer_.setEnabled(false);
        if (!sounding_)
            return;
        sounding_ = false;
        shared_->release();
    }

    std::shared_ptr<SdlAudio::Shared> shared_;
    Voice voice_;
    bool sounding_ = false;
    Timer closeTimer_;
};

} // namespace

SdlAudio::SdlAudio(EventLoop& loop) : shared_(std::make_shared<Shared>(loop)) {}

SdlAudio::~SdlAudio() = default;

std::unique_ptr<MediaPlayer> SdlAudio::makePlayer()
{
    return std::make_unique<SdlPlayer>(shared_);
}

} // namespace platform
