// Reading a wave file's header without its samples: the chunks found where SDL's loader finds them, the format's
// fields as they stand, the samples the file really holds, and the length of the sound once converted.
#include "sdl/wave_header.h"
#include "support/temp_folder.h"
#include "wave_maker.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

using platform::WaveHeader;

namespace {

namespace fs = std::filesystem;

// Builds small wave files as strings, well formed or deliberately broken, and checks what the
// header reader makes of them. The helpers nest: le32 writes the lengths, chunk wraps contents,
// and riff wraps the chunks; headerOf then puts the bytes on disk and hands the reader an open
// descriptor with the file's size. Expected offsets follow from the layout, 12 bytes of RIFF
// header and 8 before the contents of a chunk. The frame count test needs no file and fills a
// header by hand.
std::string le32(std::uint32_t value)
{
    std::string out;
    wave_maker::putLe(out, value, 4);
    return out;
}

// A chunk with the padding byte that follows contents of an odd length.
std::string chunk(const std::string& id, const std::string& contents)
{
    return id + le32(static_cast<std::uint32_t>(contents.size())) + contents + std::string(contents.size() % 2, '\0');
}

// The length counts the four letters of WAVE and the chunks, but not the eight bytes before them:
// a 24-byte format chunk and a 108-byte data chunk give 136 in a file of 144 bytes.
std::string riff(const std::string& chunks)
{
    return "RIFF" + le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

// The format chunk's contents: 8-bit stereo at 22050 Hz.
const std::string kFormat = wave_maker::header({1, 2, 22050, 8, 0}, 0).substr(20, 16);
// 0x80 is the middle of the unsigned 8-bit range, so this is silence: 50 stereo frames.
const std::string kSamples(100, '\x80');

class WaveHeaderTest : public ::testing::Test {
protected:
    // Overwrites the same file on each call, so a test can go through many cases. The checks
    // inside are EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
    std::optional<WaveHeader> headerOf(const std::string& bytes)
    {
        const fs::path path = folder_ / "sound.wav";
        EXPECT_TRUE(wave_maker::write(path.string(), bytes));
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        EXPECT_GE(fd, 0);
        std::optional<WaveHeader> header = platform::readWaveHeader(fd, bytes.size());
        ::close(fd);
        return header;
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Made when the fixture is constructed, which GoogleTest does anew for each test, so tests
    // share no folder.
    const fs::path folder_ = makeTempFolder(fs::temp_directory_path(), "varnika-wave-header-");
};

TEST_F(WaveHeaderTest, FindsTheFormatAndTheSamplesWhereSdlFindsThem)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::uint64_t dataOffset;
        std::uint64_t dataBytes;
    };
    const std::string plain = riff(chunk("fmt ", kFormat) + chunk("data", kSamples));
    std::string riffLengthZero = plain;
    // Bytes 4 to 7 hold the RIFF length.
    riffLengthZero.replace(4, 4, le32(0));
    std::string dataLongerThanTheFile = plain;
    // Byte 40 starts the data chunk's length: 12 for the RIFF header, 24 for the format chunk and
    // 4 for the chunk's name. The result must still be the 100 bytes present.
    dataLongerThanTheFile.replace(40, 4, le32(1'000'000));
    // The plain offset is 12 + 24 + 8 = 44. The odd LIST chunk adds 8 + 3 + 1 padding byte, giving
    // 56; a bare WAVE drops 8, giving 36; six extra format bytes give 50.
    const Case cases[] = {
        {"plain", plain, 44, 100},
        {"other chunks first, one of an odd length", riff(chunk("LIST", "abc") + chunk("fmt ", kFormat) + chunk("data", kSamples)),
         56, 100},
        {"a bare WAVE without RIFF", "WAVE" + chunk("fmt ", kFormat) + chunk("data", kSamples), 36, 100},
        {"a RIFF length of zero searches on", riffLengthZero, 44, 100},
        {"a data chunk cut short by the end of the file", dataLongerThanTheFile, 44, 100},
        {"a second format chunk after the data is not looked at",
         riff(chunk("fmt ", kFormat) + chunk("data", kSamples) + chunk("fmt ", std::string(16, 'x'))), 44, 100},
        {"a format chunk longer than its fields", riff(chunk("fmt ", kFormat + std::string(6, '\0')) + chunk("data", kSamples)),
         50, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<WaveHeader> header = headerOf(c.bytes);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->formatTag, 1);
        EXPECT_EQ(header->channels, 2);
        EXPECT_EQ(header->rate, 22050u);
        EXPECT_EQ(header->blockAlign, 2);
        EXPECT_EQ(header->bitsPerSample, 8);
        // Compares the 16 common bytes, since one case has a longer format chunk.
        EXPECT_EQ(header->formatChunk.substr(0, 16), kFormat);
        EXPECT_EQ(header->dataOffset, c.dataOffset);
        EXPECT_EQ(header->dataBytes, c.dataBytes);
    }
}

TEST_F(WaveHeaderTest, FilesNotLaidOutAsAWaveHaveNoHeader)
{
    // The RIFF length here is 28 and covers the format chunk alone; the data chunk is appended
    // after it is fixed.
    std::string chunkPastTheRiffEnd = riff(chunk("fmt ", kFormat)) + chunk("data", kSamples);
    // Fourteen format bytes end just before the bits per sample, and a cut at 40 leaves the data
    // chunk's name without its length.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "[Varnika]\nSound=1\n"},
        {"RIFF of another form", "RIFF" + le32(4 + 24) + "AVI " + chunk("fmt ", kFormat)},
        {"no format chunk", riff(chunk("data", kSamples))},
        {"no data chunk", riff(chunk("fmt ", kFormat))},
        {"the format after the data", riff(chunk("data", kSamples) + chunk("fmt ", kFormat))},
        {"a format chunk too short for the sample size", riff(chunk("fmt ", kFormat.substr(0, 14)) + chunk("data", kSamples))},
        {"the data chunk past the RIFF length", chunkPastTheRiffEnd},
        {"cut inside the header", riff(chunk("fmt ", kFormat) + chunk("data", kSamples)).substr(0, 40)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(headerOf(c.bytes));
    }
}

TEST(ConvertedFrames, IsTheLengthOfTheSoundAtTheDevicesRate)
{
    // With 2000 bytes at 2 a frame, 1000 frames from 48000 to 44100 Hz make 918.75, counted as
    // 919; but 43 bytes at 4 a frame are 10 frames, the rest dropped first. In the 100 Hz case
    // frames times 44100 exceeds 32 bits. A zero rate or frame size must give 0 rather than a
    // division by zero.
    const struct {
        const char* name;
        std::uint32_t rate;
        std::uint16_t blockAlign;
        std::uint64_t dataBytes;
        std::uint64_t frames;
    } cases[] = {
        {"the same rate", 44100, 2, 44100 * 2, 44100},
        {"half the rate doubles", 22050, 4, 22050 * 4, 44100},
        {"a part frame at the end does not count", 44100, 4, 4 * 10 + 3, 10},
        {"a part frame after resampling counts whole", 48000, 2, 2 * 1000, 919},
        {"a hundred frames a second", 100, 1, 1 << 20, (1ull << 20) * 441},
        {"no frame size", 44100, 0, 1000, 0},
        {"no rate", 0, 2, 1000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WaveHeader header;
        header.rate = c.rate;
        header.blockAlign = c.blockAlign;
        header.dataBytes = c.dataBytes;
        EXPECT_EQ(platform::convertedFrames(header, 44100), c.frames);
    }
}

} // namespace
