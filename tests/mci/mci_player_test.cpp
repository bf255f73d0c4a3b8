// The players on the multimedia command interface, run against the system's own wave-audio driver: the errors a
// file gives, one device per player however often it reopens, and, where the machine has a wave output
// device, a sound that plays from its start at every play.
#include "core/errors.h"
#include "core/os_path.h"
#include "mci/mci_audio.h"
#include "mci/mci_error.h"
#include "mci/mci_player.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <mmsystem.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// How many wave-audio devices this process has open, as the system counts them.
DWORD openDevices()
{
    DWORD count = 0;
    MCI_SYSINFO_PARMSW parameters{};
    parameters.lpstrReturn = reinterpret_cast<LPWSTR>(&count);
    parameters.dwRetSize = sizeof count;
    parameters.wDeviceType = MCI_DEVTYPE_WAVEFORM_AUDIO;
    const MCIERROR error = mciSendCommandW(0, MCI_SYSINFO, MCI_SYSINFO_QUANTITY | MCI_SYSINFO_OPEN,
                                           reinterpret_cast<DWORD_PTR>(&parameters));
    EXPECT_EQ(error, 0u);
    return count;
}

// The device's mode (MCI_MODE_PLAY, MCI_MODE_STOP, ...), or the error asking for it gave.
struct Mode {
    MCIERROR error = 0;
    DWORD_PTR mode = 0;
};
Mode modeOf(unsigned device)
{
    MCI_STATUS_PARMS parameters{};
    parameters.dwItem = MCI_STATUS_MODE;
    const MCIERROR error = mciSendCommandW(device, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT,
                                           reinterpret_cast<DWORD_PTR>(&parameters));
    return {error, parameters.dwReturn};
}

bool playing(unsigned device)
{
    return modeOf(device).mode == MCI_MODE_PLAY;
}

// How long the device plays from now, watched every 5 ms, up to `limit`.
std::chrono::milliseconds playsFor(unsigned device, std::chrono::milliseconds limit)
{
    const auto start = std::chrono::steady_clock::now();
    while (playing(device) && std::chrono::steady_clock::now() - start < limit)
        std::this_thread::sleep_for(5ms);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

// Whether the run is meant to have a wave output device (a sound server started for it) or none; unset, the
// machine decides.
enum class Device { Expected, Absent, Unknown };
Device deviceExpected()
{
    const char* value = std::getenv("VARNIKA_SOUND_DEVICE");
    if (value == nullptr)
        return Device::Unknown;
    return std::string(value) == "1" ? Device::Expected : Device::Absent;
}

class MciPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path()
                 / ("varnika-mci-" + std::to_string(GetCurrentProcessId()) + "-"
                    + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, and a run that was stopped leaves its folder behind.
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy_file(platform::toOsPath(VARNIKA_MODELS "/01.wav"), folder / "01.wav");
        fs::copy_file(platform::toOsPath(VARNIKA_MODELS "/02.wav"), folder / "02.wav");
        miss = platform::fromOsPath(folder / "01.wav");
        hit = platform::fromOsPath(folder / "02.wav");
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(folder / platform::toOsPath(name), std::ios::binary) << bytes;
        return platform::fromOsPath(folder / platform::toOsPath(name));
    }

    fs::path folder;
    std::string miss;
    std::string hit;
};

// A device that cannot play: without one the sounds must go silently.
bool noWaveOutput()
{
    return waveOutGetNumDevs() == 0;
}

} // namespace

// A file the device cannot open is an error with the system's words for it, and leaves the player with no
// device: the sound it held before is closed all the same.
TEST_F(MciPlayerTest, AFileThatCannotBeOpenedRaisesTheSystemsText)
{
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"missing file", platform::fromOsPath(folder / "none.wav")},
        {"text file", write("text.wav", "0\r\n0\r\n0\r\n1000\r\n1\r\n")},
        {"empty file", write("empty.wav", "")},
        {"wave header cut short", write("short.wav", std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16))},
        {"folder", platform::fromOsPath(folder)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::MciPlayer player;
        player.open(miss);
        ASSERT_NE(player.device(), 0u);
        try {
            player.open(c.path);
            ADD_FAILURE() << "opened";
        } catch (const platform::Error& error) {
            const std::string text = error.what();
            EXPECT_FALSE(text.empty());
            EXPECT_EQ(text.find("Multimedia command error"), std::string::npos) << text;
        }
        EXPECT_EQ(player.device(), 0u);
        EXPECT_EQ(openDevices(), 0u);
    }
}

// The text is the system's for the code, in UTF-8, and a code the system does not know still has a text.
TEST(MciErrorText, IsTheSystemsTextOrNamesTheCode)
{
    wchar_t expected[256] = {};
    ASSERT_TRUE(mciGetErrorStringW(MCIERR_FILE_NOT_FOUND, expected, 256));
    const std::wstring wide = platform::toOsPath(platform::mciErrorText(MCIERR_FILE_NOT_FOUND)).wstring();
    EXPECT_EQ(wide, expected);
    EXPECT_EQ(platform::mciErrorText(0xBEEF), "Multimedia command error 48879");
}

// A folder named in Cyrillic, with a space, reaches the system whole.
TEST_F(MciPlayerTest, OpensAFileInAFolderNamedInAnyScript)
{
    const fs::path cyrillic = folder / platform::toOsPath("Лото Варника");
    fs::create_directories(cyrillic);
    fs::copy_file(folder / "01.wav", cyrillic / "01.wav");
    platform::MciPlayer player;
    player.open(platform::fromOsPath(cyrillic / "01.wav"));
    EXPECT_NE(player.device(), 0u);
}

// Two players may hold the same file: the system names a device after its file unless told otherwise.
TEST_F(MciPlayerTest, TwoPlayersHoldTheSameFile)
{
    platform::MciAudio audio;
    const auto first = audio.makePlayer();
    const auto second = audio.makePlayer();
    first->open(hit);
    second->open(hit);
    first->play();
    second->play();
    EXPECT_EQ(openDevices(), 2u);
}

// Hundreds of sounds on two players, as a screensaver plays them, hold two devices and no more; the last open
// works as the first did, and the players take their devices with them.
TEST_F(MciPlayerTest, ReopeningKeepsOneDevicePerPlayer)
{
    {
        platform::MciPlayer hits;
        platform::MciPlayer misses;
        for (int i = 0; i < 300; ++i) {
            platform::MciPlayer& player = i % 3 == 0 ? hits : misses;
            player.open(i % 3 == 0 ? hit : miss);
            player.play();
            ASSERT_NE(player.device(), 0u) << "open " << i;
            ASSERT_EQ(modeOf(player.device()).error, 0u) << "open " << i;
            ASSERT_EQ(openDevices(), i == 0 ? 1u : 2u) << "open " << i;
        }
    }
    EXPECT_EQ(openDevices(), 0u);
}

// A player gone leaves no device: its id no longer answers.
TEST_F(MciPlayerTest, APlayerClosesItsDeviceWhenItGoes)
{
    unsigned device = 0;
    {
        platform::MciPlayer player;
        player.open(hit);
        player.play();
        device = player.device();
        EXPECT_EQ(modeOf(device).error, 0u);
    }
    EXPECT_EQ(modeOf(device).error, static_cast<MCIERROR>(MCIERR_INVALID_DEVICE_ID));
    EXPECT_EQ(openDevices(), 0u);
}

// Without a wave output device a sound plays silently: no error, and the device never plays.
TEST_F(MciPlayerTest, WithoutAnOutputDeviceSoundsAreSilent)
{
    if (deviceExpected() == Device::Expected) {
        GTEST_SKIP() << "this run has a sound server";
    }
    if (!noWaveOutput()) {
        ASSERT_NE(deviceExpected(), Device::Absent) << "a run meant to have no sound device found one";
        GTEST_SKIP() << "this machine has a wave output device";
    }
    platform::MciPlayer player;
    player.open(hit);
    EXPECT_NO_THROW(player.play());
    EXPECT_EQ(playsFor(player.device(), 300ms), 0ms);
    EXPECT_NO_THROW(player.open(miss));
    EXPECT_NO_THROW(player.play());
}

class MciPlayerWithDevice : public MciPlayerTest {
protected:
    void SetUp() override
    {
        if (deviceExpected() == Device::Absent) {
            GTEST_SKIP() << "this run has no sound device";
        }
        if (noWaveOutput()) {
            ASSERT_NE(deviceExpected(), Device::Expected) << "a run meant to have a sound server found no device";
            GTEST_SKIP() << "this machine has no wave output device";
        }
        MciPlayerTest::SetUp();
    }
};

// A play returns at once, and the sound goes on by itself for about its length (0.8 s).
TEST_F(MciPlayerWithDevice, PlayReturnsWhileTheSoundGoesOn)
{
    platform::MciPlayer player;
    player.open(hit);
    const auto start = std::chrono::steady_clock::now();
    player.play();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);
    EXPECT_TRUE(playing(player.device()));
    const auto length = playsFor(player.device(), 3000ms);
    EXPECT_GT(length, 600ms);
    EXPECT_LT(length, 2000ms);
}

// A sound that has ended plays again from its start; a play while it plays starts it afresh, so it is heard
// for its whole length from the second play.
TEST_F(MciPlayerWithDevice, EveryPlayStartsFromTheBeginning)
{
    platform::MciPlayer player;
    player.open(miss);
    player.play();
    playsFor(player.device(), 2000ms);
    ASSERT_FALSE(playing(player.device()));
    player.play();
    EXPECT_TRUE(playing(player.device()));

    player.open(hit);
    player.play();
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(playing(player.device()));
    player.play();
    // 0.8 s from the second play; played on, it would have ended some 0.3 s from now.
    EXPECT_GT(playsFor(player.device(), 3000ms), 650ms);
}

// The next sound cuts the last one off at once, rather than after it has played out: at a fast pace every
// move opens a sound while the last still plays.
TEST_F(MciPlayerWithDevice, OpeningTheNextSoundStopsTheLastAtOnce)
{
    platform::MciPlayer player;
    for (int i = 0; i < 5; ++i) {
        player.open(hit);
        player.play();
        std::this_thread::sleep_for(100ms);
        ASSERT_TRUE(playing(player.device()));
        const auto start = std::chrono::steady_clock::now();
        player.open(miss);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms) << "sound " << i;
        EXPECT_EQ(openDevices(), 1u);
    }
}
