// What a sound costs the thread that asks for it, on this system's wave driver: the median time of opening the
// next sound while the last one plays (which closes it), of a play, and, beside them, of a close without the
// pause our players send first. Prints milliseconds; run it with a sound device (tests/mci/with_sound_server.sh).
// Usage: sound_cost MODELS_FOLDER [SOUNDS]
#include "core/errors.h"
#include "core/os_path.h"
#include "mci/mci_player.h"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsOf(const std::function<void()>& step)
{
    const auto start = Clock::now();
    step();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A device opened and closed by hand, closed without a pause.
double plainClose(const std::wstring& file)
{
    MCI_OPEN_PARMSW open{};
    open.lpstrDeviceType = L"waveaudio";
    open.lpstrElementName = file.c_str();
    if (mciSendCommandW(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&open)) != 0)
        throw platform::Error("cannot open " + platform::fromOsPath(file));
    MCI_PLAY_PARMS play{};
    mciSendCommandW(open.wDeviceID, MCI_PLAY, MCI_FROM, reinterpret_cast<DWORD_PTR>(&play));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    MCI_GENERIC_PARMS close{};
    return millisecondsOf([&] {
        mciSendCommandW(open.wDeviceID, MCI_CLOSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&close));
    });
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: sound_cost MODELS_FOLDER [SOUNDS]\n");
        return 2;
    }
    const std::string hit = platform::joinPath(argv[1], "02.wav");
    const int sounds = argc > 2 ? std::atoi(argv[2]) : 30;
    try {
        std::printf("wave output devices: %u\n", waveOutGetNumDevs());
        platform::MciPlayer player;
        player.open(hit);
        player.play();
        std::vector<double> opens, plays, closes;
        for (int i = 0; i < sounds; ++i) {
            // The hit (0.8 s) still plays when the next is opened, as at a pace under its length.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            opens.push_back(millisecondsOf([&] { player.open(hit); }));
            plays.push_back(millisecondsOf([&] { player.play(); }));
        }
        for (int i = 0; i < std::max(3, sounds / 5); ++i)
            closes.push_back(plainClose(platform::toOsPath(hit).wstring()));
        std::printf("open of the next sound while the last plays: median %.1f ms, longest %.1f ms (%zu sounds)\n",
                    median(opens), *std::max_element(opens.begin(), opens.end()), opens.size());
        std::printf("play: median %.1f ms, longest %.1f ms\n", median(plays), *std::max_element(plays.begin(), plays.end()));
        std::printf("close of a playing sound without a pause first: median %.1f ms (%zu sounds)\n", median(closes),
                    closes.size());
    } catch (const platform::Error& error) {
        std::fprintf(stderr, "sound_cost: %s\n", error.what());
        return 1;
    }
    return 0;
}
