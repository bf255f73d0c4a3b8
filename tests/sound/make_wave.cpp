// Writes a wave file for the scripts that test the program with sound files of every kind:
// make_wave PATH RATE CHANNELS BITS FRAMES, a quiet tone in integer PCM.
#include "wave_maker.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: make_wave PATH RATE CHANNELS BITS FRAMES\n");
        return 2;
    }
    wave_maker::Format format;
    format.rate = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
    format.channels = static_cast<std::uint16_t>(std::strtoul(argv[3], nullptr, 10));
    format.bits = static_cast<std::uint16_t>(std::strtoul(argv[4], nullptr, 10));
    return wave_maker::write(argv[1], wave_maker::wave(format, std::strtoull(argv[5], nullptr, 10))) ? 0 : 1;
}
