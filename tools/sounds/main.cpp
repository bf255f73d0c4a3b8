// Entry point of the sound generator: `varnika_sounds <folder>` writes every sound of the program into the folder.
#include "synth.h"
#include "wave_file.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: varnika_sounds <output folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    for (const sounds::Sound& sound : sounds::programSounds()) {
        const std::string path = folder + "/" + sound.fileName;
        if (!sounds::writeWave(path, sound.samples, sounds::kSampleRate)) {
            std::fprintf(stderr, "varnika_sounds: could not write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
