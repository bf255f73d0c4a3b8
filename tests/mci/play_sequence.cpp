// Plays the program's two sounds through its players, as the draw asks for them: a miss, then a hit, and so on,
// each INTERVAL milliseconds after the last one's play returned, COUNT in all, each opened afresh on its own
// player before it plays.
// Prints, for each, when its play returned, in milliseconds from the start: where the sound is due.
// Usage: play_sequence INTERVAL COUNT MODELS_FOLDER
#include "core/errors.h"
#include "core/os_path.h"
#include "mci/mci_audio.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: play_sequence INTERVAL COUNT MODELS_FOLDER\n");
        return 2;
    }
    const auto interval = std::chrono::milliseconds(std::atoi(argv[1]));
    const int count = std::atoi(argv[2]);
    const std::string models = argv[3];
    try {
        platform::MciAudio audio;
        const std::unique_ptr<platform::MediaPlayer> hits = audio.makePlayer();
        const std::unique_ptr<platform::MediaPlayer> misses = audio.makePlayer();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i) {
            // Spaced from the last play's return, so that a slow start on a busy machine brings no two together.
            if (i > 0)
                std::this_thread::sleep_for(interval);
            const bool hit = i % 2 == 1;
            platform::MediaPlayer& player = hit ? *hits : *misses;
            player.open(platform::joinPath(models, hit ? "02.wav" : "01.wav"));
            player.play();
            const auto at = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            std::printf("%s %d playing at %lld ms\n", hit ? "hit" : "miss", i, static_cast<long long>(at.count()));
            std::fflush(stdout);
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
    } catch (const platform::Error& error) {
        std::fprintf(stderr, "play_sequence: %s\n", error.what());
        return 1;
    }
    return 0;
}
