// Opening a sound file and judging it by its header, before anything of it is decoded.
#include "sdl/sound_file.h"

#include "core/errors.h"
#include "posix/regular_file.h"
#include "sdl/mixer.h"
#include "sdl/sdl_library.h"

#include <algorithm>
#include <optional>
#include <sys/stat.h>

namespace platform {

namespace {

// The samples SDL is shown with the header, in whole blocks: more than a block of any format it decodes.
constexpr std::size_t kFirstSampleBytes = 4096;

[[noreturn]] void refuse(const std::string& path)
{
    throw Error("Couldn't open " + path);
}

bool withinLimits(const WaveHeader& header)
{
    using Limits = SoundLimits;
    return header.rate >= Limits::kLowestRate && header.rate <= Limits::kHighestRate && header.channels >= 1
        && header.channels <= Limits::kMostChannels && header.bitsPerSample >= Limits::kFewestBits
        && header.bitsPerSample <= Limits::kMostBits
        && convertedFrames(header, kMixRate) * sizeof(float) <= Limits::kMostConvertedBytes;
}

void appendLe32(std::string& bytes, std::uint64_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// What SDL says of the wave it reads from `source`, which it closes: nothing when it decodes it, and no words when
// there is no source.
std::optional<std::string> sdlVerdict(const SdlLibrary& sdl, SDL_RWops* source)
{
    if (source == nullptr)
        return std::string();
    SDL_AudioSpec format{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    sdl.ClearError();
    if (sdl.LoadWAV_RW(source, 1, &format, &samples, &length) == nullptr)
        return std::string(sdl.GetError());
    sdl.FreeWAV(samples);
    return std::nullopt;
}

// SDL's words on a wave of the file's format and first samples, made in memory: SDL checks the format as it
// would for the whole file, without reading the rest.
std::optional<std::string> sdlVerdictOnFormat(const SdlLibrary& sdl, int fd, const WaveHeader& header)
{
    std::uint64_t first = std::min<std::uint64_t>(header.dataBytes, kFirstSampleBytes);
    if (header.blockAlign != 0 && first > header.blockAlign)
        first -= first % header.blockAlign;
    std::string data(first, '\0');
    if (readAt(fd, header.dataOffset, data.data(), data.size()) != data.size())
        return std::string("Could not read data of WAVE data chunk");
    const std::size_t formatPadding = header.formatChunk.size() & 1;
    std::string wave = "RIFF";
    appendLe32(wave, 4 + 8 + header.formatChunk.size() + formatPadding + 8 + data.size());
    wave += "WAVEfmt ";
    appendLe32(wave, header.formatChunk.size());
    wave += header.formatChunk;
    wave.append(formatPadding, '\0');
    wave += "data";
    appendLe32(wave, data.size());
    wave += data;
    return sdlVerdict(sdl, sdl.RWFromConstMem(wave.data(), static_cast<int>(wave.size())));
}

// SDL's words on the whole file, for one whose chunks could not be found: SDL stops where it misses them too.
std::optional<std::string> sdlVerdictOnFile(const SdlLibrary& sdl, int fd)
{
    return sdlVerdict(sdl, readFromStart(sdl, fd));
}

} // namespace

bool FileIdentity::operator==(const FileIdentity& other) const
{
    const auto same = [](const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; };
    return device == other.device && inode == other.inode && bytes == other.bytes && same(modified, other.modified)
        && same(changed, other.changed);
}

SoundFile openSoundFile(const std::string& path)
{
    try {
        SoundFile sound{openRegularFile(path, SoundLimits::kMostFileBytes), {}};
        struct stat status {};
        if (::fstat(sound.file.get(), &status) != 0)
            refuse(path);
        sound.identity = {status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
        return sound;
    } catch (const Error&) {
        refuse(path);
    }
}

WaveHeader judgedHeader(const SoundFile& sound, const std::string& path, const SdlLibrary* sdl)
{
    const std::optional<WaveHeader> header =
        readWaveHeader(sound.file.get(), static_cast<std::uint64_t>(sound.identity.bytes));
    std::optional<std::string> verdict;
    if (sdl)
        verdict = header ? sdlVerdictOnFormat(*sdl, sound.file.get(), *header) : sdlVerdictOnFile(*sdl, sound.file.get());
    if (verdict && !verdict->empty())
        throw Error(*verdict);
    if (!header || verdict || !withinLimits(*header))
        refuse(path);
    return *header;
}

} // namespace platform
