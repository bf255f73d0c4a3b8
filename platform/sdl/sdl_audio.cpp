// Sound players on SDL that keep an audio device, and the threads that go with it, only while sounds keep coming.
#include "sdl/sdl_audio.h"

#include "core/timer.h"
#include "sdl/audio_device.h"
#include "sdl/mixer.h"
#include "sdl/sdl_library.h"
#include "sdl/sound_cache.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>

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
        if (!voice.sound || voice.sound->silent() || rest.enabled() || !library())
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
    // Declared after the library, so that the device has closed and the decoding stopped before SDL's
    // functions go.
    AudioDevice device;
    SoundCache sounds;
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
        // The old sound is cut off at once, whether the new one opens or not.
        shared_->device.setSound(voice_, nullptr);
        shared_->device.setSound(voice_, shared_->sounds.open(path, shared_->library()));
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
