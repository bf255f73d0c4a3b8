// What the tests of the SDL players share: the committed sounds, SDL's view of its devices and threads, and
// waiting for what the device's own thread does.
#pragma once

#include "headless/virtual_loop.h"
#include "sdl/sdl_audio.h"
#include "sound_samples.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace sdl_audio_support {

namespace fs = std::filesystem;

inline const std::string kMiss = VARNIKA_MODELS "/01.wav";
inline const std::string kHit = VARNIKA_MODELS "/02.wav";

// How long the device stays open after the last sound was asked for.
constexpr std::int64_t kKeepOpenMs = 10'000;

inline std::set<std::string> threadIds()
{
    std::set<std::string> ids;
    for (const auto& entry : fs::directory_iterator("/proc/self/task"))
        ids.insert(entry.path().filename().string());
    return ids;
}

inline int threadCount()
{
    return static_cast<int>(threadIds().size());
}

// The threads SDL keeps for the device, by the names SDL gives its threads. Picked by name, not by leaving out the
// sound decoder's, which comes and goes with the files opened: a decoder just started still bears the name of the
// thread that made it, and one just ended has no name left to read.
inline std::set<std::string> deviceThreadIds()
{
    std::set<std::string> ids;
    for (const std::string& id : threadIds()) {
        std::ifstream comm("/proc/self/task/" + id + "/comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("SDL", 0) == 0)
            ids.insert(id);
    }
    return ids;
}

inline void sleepMs(std::int64_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Waits up to `ms` of real time for the device's thread to bring something about.
inline bool waitFor(const std::function<bool()>& done, std::int64_t ms = 3000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        sleepMs(2);
    }
    return true;
}

// The device's threads once SDL has named them: a thread names itself as it starts, so just after the device opened
// one may not bear its name yet. Empty when none is seen named and settled within three seconds.
inline std::set<std::string> namedDeviceThreadIds()
{
    std::set<std::string> seen = deviceThreadIds();
    const bool settled = waitFor([&] {
        sleepMs(50);
        const std::set<std::string> now = deviceThreadIds();
        const bool same = !now.empty() && now == seen;
        seen = now;
        return same;
    });
    return settled ? seen : std::set<std::string>();
}

// The devices SDL is playing on now. SDL numbers devices from 1, taking the lowest free number, so a short
// scan finds every one of them.
inline std::vector<SDL_AudioDeviceID> playingDevices()
{
    std::vector<SDL_AudioDeviceID> devices;
    for (SDL_AudioDeviceID id = 1; id <= 32; ++id) {
        if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING)
            devices.push_back(id);
    }
    return devices;
}

inline bool oneDevicePlays()
{
    return playingDevices().size() == 1;
}

inline std::int64_t durationMs(const std::string& path)
{
    return static_cast<std::int64_t>(soundSamples(path).size()) * 1000 / 44100;
}

// Players on a virtual loop, and the threads of the process before any of them sounded.
class PlayersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_WasInit(0), 0u);
        baseline_ = threadCount();
    }

    // Nothing of SDL runs: no subsystem up, no device, no thread beyond those the test started with. The
    // device closes on a thread of its own, so this gives it a few seconds.
    void expectSilent()
    {
        EXPECT_TRUE(waitFor([this] { return SDL_WasInit(0) == 0 && threadCount() == baseline_; }))
            << "SDL subsystems " << SDL_WasInit(0) << ", threads " << threadCount() << " for " << baseline_;
        EXPECT_TRUE(playingDevices().empty());
    }

    // The quiet time runs out on the loop, as often as it takes the sounds to end on the device in real time,
    // and the device closes.
    void closeDevice()
    {
        EXPECT_TRUE(waitFor([this] {
            loop.runFor(kKeepOpenMs);
            return SDL_WasInit(0) == 0 && threadCount() == baseline_;
        }, 5000));
        EXPECT_TRUE(playingDevices().empty());
    }

    std::unique_ptr<platform::MediaPlayer> openedPlayer(const std::string& path)
    {
        auto player = audio.makePlayer();
        player->open(path);
        return player;
    }

    platform::VirtualLoop loop;
    platform::SdlAudio audio{loop};
    int baseline_ = 0;
};

} // namespace sdl_audio_support
