// Headless engine speed: whole games per second on one core, on the virtual clock, with the element models
// but no painting, at the fastest pace with the sound off.
//
//   varnika_headless_games [seconds]   prints "games-per-second <n>" after playing for that long (default 3),
//                                      and what one statistics save (made after every game) costs alone
#include "app/program.h"
#include "core/application.h"
#include "core/virtual_loop.h"
#include "headless/headless_window_system.h"
#include "headless/recording_audio.h"
#include "store/settings_file.h"
#include "windows/result_frame.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;

    // A program folder of its own in memory, so that the statistics saved after every game cost no disk.
    std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/varnika-bench-XXXXXX" : "/tmp/varnika-bench-XXXXXX";
    const std::filesystem::path root = ::mkdtemp(pattern.data());
    std::filesystem::create_directories(root / "program" / "setting");
    std::filesystem::create_directories(root / "runtime");
    std::filesystem::permissions(root / "runtime", std::filesystem::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
    std::ofstream(root / "program" / "setting" / "mfz.dat", std::ios::binary) << "0\r\n0\r\n0\r\n1\r\n0\r\n\xF0\xF3\xE1\r\n10\r\n";

    long games = 0;
    double elapsed = 0;
    {
        platform::VirtualLoop loop;
        platform::HeadlessWindowSystem windows;
        platform::RecordingAudio audio;
        platform::Application application(loop, windows, audio, {{"/S"}, root / "program" / "varnika", {}, [] { return 2026; }});
        windows.onShow = [&](platform::Form& form) {
            if (dynamic_cast<ResultFrame*>(&form))
                ++games;
        };
        Program program(application);
        application.start();
        const auto start = std::chrono::steady_clock::now();
        do {
            loop.runFor(60'000);
            elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        } while (elapsed < seconds);
    }

    // The save after every game is file system calls, whose cost depends on the machine more than on us.
    const std::string settings = store::settingsPath((root / "program").string());
    platform::Lines statistics;
    store::loadLines(statistics, settings);
    constexpr int kSaves = 2000;
    const auto saveStart = std::chrono::steady_clock::now();
    for (int i = 0; i < kSaves; ++i)
        store::saveLines(statistics, settings);
    const double saveUs = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - saveStart).count() / kSaves;

    std::filesystem::remove_all(root);
    std::printf("games %ld\nseconds %.3f\ngames-per-second %.0f\nsave-us %.1f\n", games, elapsed,
                static_cast<double>(games) / elapsed, saveUs);
    return 0;
}
