// Headless engine speed: whole games per second on one core, on the virtual clock, with the element models
// but no painting, at the fastest pace with the sound off.
//
//   varnika_headless_games [seconds]   plays for that long (default 3) twice and prints
//     games-per-second <n>         the engine, its statistics file kept in memory
//     saved-games-per-second <n>   the same with the file replaced on the disk (in memory too, when
//                                  /dev/shm is there) after every game, as a real run does
//     save-us <n>                  what one such replacement costs by itself
#include "app/program.h"
#include "headless/headless_program.h"
#include "headless/memory_files.h"
#include "store/settings_file.h"
#include "windows/result_frame.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Plays games for the seconds given with the files given; returns games per second.
double playGames(const std::filesystem::path& program, std::shared_ptr<platform::Files> files, double seconds)
{
    long games = 0;
    double elapsed = 0;
    platform::HeadlessProgram run({.environment = {{"/S"}, program / "varnika", {}, [] { return 2026; }, std::move(files)}});
    run.windows.onShow = [&](platform::Form& form) {
        if (dynamic_cast<ResultFrame*>(&form))
            ++games;
    };
    Program game(run.application);
    run.application.start();
    const auto start = std::chrono::steady_clock::now();
    do {
        run.loop.runFor(60'000);
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    } while (elapsed < seconds);
    return static_cast<double>(games) / elapsed;
}

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;

    // A program folder of its own in memory, so that the statistics saved after every game cost no disk.
    std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/varnika-bench-XXXXXX" : "/tmp/varnika-bench-XXXXXX";
    const std::filesystem::path root = ::mkdtemp(pattern.data());
    std::filesystem::create_directories(root / "program" / "setting");
    std::filesystem::create_directories(root / "home");
    std::filesystem::permissions(root / "home", std::filesystem::perms::owner_all);
    ::setenv("HOME", (root / "home").c_str(), 1);
    const std::string settingsBytes = "0\r\n0\r\n0\r\n1\r\n0\r\n\xF0\xF3\xE1\r\n10\r\n";
    const std::string settings = store::settingsPath((root / "program").string());
    std::ofstream(settings, std::ios::binary) << settingsBytes;

    auto inMemory = std::make_shared<platform::MemoryFiles>();
    inMemory->contents[settings] = settingsBytes;
    const double engine = playGames(root / "program", inMemory, seconds);
    const double saved = playGames(root / "program", std::make_shared<platform::DiskFiles>(), seconds);

    // The save after every game is file system calls, whose cost depends on the machine more than on us.
    platform::DiskFiles disk;
    platform::Lines statistics;
    store::loadLines(disk, statistics, settings);
    constexpr int kSaves = 2000;
    const auto saveStart = std::chrono::steady_clock::now();
    for (int i = 0; i < kSaves; ++i)
        store::saveLines(disk, statistics, settings);
    const double saveUs = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - saveStart).count() / kSaves;

    std::filesystem::remove_all(root);
    std::printf("games-per-second %.0f\nsaved-games-per-second %.0f\nsave-us %.1f\n", engine, saved, saveUs);
    return 0;
}
