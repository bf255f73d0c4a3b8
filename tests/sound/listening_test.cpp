// The listening that judges recordings of the program, on recordings made here from the committed sounds,
// mixed buffer by buffer as the device mixes them: every start found at its move, and what is wrong named.
#include "listening.h"
#include "sdl/mixer.h"
#include "sound_samples.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

using listening::kRate;
using platform::Voice;

namespace {

struct Move {
    double at; // seconds
    bool hit;
};

// What a recording of the device would hold: the hit and the miss player, each sound asked for at its move
// and started at the next buffer the device asks for, mixed and rounded to 16 bits.
std::vector<float> record(const std::vector<Move>& moves, double seconds)
{
    Voice hit{platform::Sound::decodedFrom(soundSamples(VARNIKA_MODELS "/02.wav"))};
    Voice miss{platform::Sound::decodedFrom(soundSamples(VARNIKA_MODELS "/01.wav"))};
    const std::vector<Voice*> voices{&hit, &miss};
    const std::size_t buffer = 1024;
    std::vector<float> out(static_cast<std::size_t>(seconds * kRate) / buffer * buffer);
    std::size_t next = 0;
    for (std::size_t at = 0; at < out.size(); at += buffer) {
        for (; next < moves.size() && moves[next].at * kRate <= static_cast<double>(at); ++next)
            (moves[next].hit ? hit : miss).restart();
        platform::mixVoices(voices, out.data() + at, buffer);
    }
    for (float& sample : out)
        sample = std::round(sample * 32767.0f) / 32768.0f;
    return out;
}

// Moves from a pattern of hits ('h'), misses ('m') and moves not heard ('-'), one each `pace` seconds from
// `first`. Unheard moves are left out of the sounds but kept in the returned times of all moves.
std::vector<Move> movesOf(const std::string& pattern, double first, double pace, std::vector<double>* times = nullptr)
{
    std::vector<Move> moves;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const double at = first + pace * static_cast<double>(i);
        if (times)
            times->push_back(at);
        if (pattern[i] != '-')
            moves.push_back({at, pattern[i] == 'h'});
    }
    return moves;
}

struct PaceCase {
    const char* name;
    std::string pattern;
    double pace;
    std::vector<Move> extra; // sounds beside the moves
    std::size_t faults;
};

TEST(Listening, EverySoundIsFoundAtItsMoveAndTheGapsJudgedByThePace)
{
    const PaceCase cases[] = {
        {"pace 500: hits ringing under misses, hits cutting hits", "mhmmhhmhmmmhhhmmhmhm", 0.5, {}, 0},
        {"pace 1500", "hmmhhmmh", 1.5, {}, 0},
        {"pace 3500, hits only", "hhhh", 3.5, {}, 0},
        {"pace 3500, a sound 0.6 s late", "hh-hh", 3.5, {{7.3 + 0.6, true}}, 2},
        {"pace 500, one move unheard", "mhmmhhmh-mmhhhmmhmhm", 0.5, {}, 1},
        {"pace 500, a hit unheard under a ringing hit", "mhmmhh-hmmmhhhmmhmhm", 0.5, {}, 1},
        {"pace 1500, a sound twice", "hmmhhmmh", 1.5, {{4.6, false}}, 1},
        {"pace 500, two sounds in ten seconds", "--------h-----------", 0.5, {{9.1, true}}, 3},
    };
    for (const PaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> times;
        std::vector<Move> moves = movesOf(c.pattern, 0.3, c.pace, &times);
        moves.insert(moves.end(), c.extra.begin(), c.extra.end());
        std::sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) { return a.at < b.at; });
        const double seconds = times.back() + c.pace;
        const std::vector<double> starts = listening::onsets(record(moves, seconds));

        // Each sound found once, within the buffer after it was asked for.
        ASSERT_EQ(starts.size(), moves.size());
        for (std::size_t i = 0; i < moves.size(); ++i) {
            EXPECT_GE(starts[i], moves[i].at - 0.003) << "sound " << i;
            EXPECT_LE(starts[i], moves[i].at + 1024.0 / kRate + 0.006) << "sound " << i;
        }
        const std::vector<std::string> faults = listening::checkPace(starts, {}, times.front() - c.pace / 2, seconds, c.pace);
        EXPECT_EQ(faults.size(), c.faults) << ::testing::PrintToString(faults);
    }
}

// The recording as a busy server plays it: silence inserted at each of `at` for `length` seconds, the sound
// going on afterwards where it stopped.
std::vector<float> withDropouts(std::vector<float> samples, const std::vector<double>& at, double length)
{
    for (auto it = at.rbegin(); it != at.rend(); ++it)
        samples.insert(samples.begin() + static_cast<long>(*it * kRate), static_cast<std::size_t>(length * kRate), 0.0f);
    return samples;
}

struct DropoutCase {
    const char* name;
    std::vector<double> at;  // where the server falls behind, in the sound as sent
    std::vector<double> starts; // where the sounds are heard
};

TEST(Listening, ASoundBrokenOffByTheServerIsNotTakenForANewOne)
{
    // A hit at 0.3 s and a miss at 0.8 s, as sent; each found within 50 ms of where it is heard.
    const std::vector<Move> moves{{0.3, true}, {0.8, false}};
    const DropoutCase cases[] = {
        {"none", {}, {0.3, 0.8}},
        {"in the ringing hit", {0.55}, {0.3, 0.88}},
        {"two in the ringing hit", {0.45, 0.6}, {0.3, 0.96}},
        {"at the miss's attack", {0.82}, {0.3, 0.8}},
        {"just before the miss", {0.79}, {0.3, 0.87}},
        {"in the hit's attack", {0.31}, {0.3, 0.88}},
    };
    for (const DropoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> samples = withDropouts(record(moves, 2.0), c.at, 0.08);
        const std::vector<double> starts = listening::onsets(samples);
        ASSERT_EQ(starts.size(), c.starts.size()) << ::testing::PrintToString(starts);
        for (std::size_t i = 0; i < starts.size(); ++i)
            EXPECT_NEAR(starts[i], c.starts[i], 0.05) << "sound " << i;
        const std::vector<listening::Dropout> found = listening::dropouts(samples);
        ASSERT_EQ(found.size(), c.at.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_NEAR(found[i].start, c.at[i] + 0.08 * static_cast<double>(i), 0.001);
            EXPECT_NEAR(found[i].length, 0.08, 0.001);
        }
    }
}

// Hits ring for 0.8 s, so at a pace of 0.5 s the server always falls behind in the middle of a sound.
struct HeldBackCase {
    const char* name;
    std::string pattern;
    double dropoutAt;
    double dropoutLength;
    std::size_t faults;
};

TEST(Listening, ASoundTheServerHeldBackIsLateButNotMissing)
{
    const HeldBackCase cases[] = {
        {"a sound 0.3 s late", "hhhhhhhh", 1.28, 0.3, 0},
        {"a sound 0.6 s late", "hhhhmhhh", 1.28, 0.6, 0},
        {"a sound missing, the server behind elsewhere", "hhh-hhhh", 2.6, 0.1, 1},
        {"a sound missing and the server behind in its place", "hhh-hhhh", 1.75, 0.1, 1},
    };
    for (const HeldBackCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> times;
        const std::vector<Move> moves = movesOf(c.pattern, 0.3, 0.5, &times);
        const std::vector<float> samples = withDropouts(record(moves, times.back() + 0.5), {c.dropoutAt}, c.dropoutLength);
        const std::vector<double> starts = listening::onsets(samples);
        const std::vector<listening::Dropout> found = listening::dropouts(samples);
        ASSERT_EQ(found.size(), 1u);
        const std::vector<std::string> faults = listening::checkPace(starts, found, 0.1, starts.back(), 0.5);
        EXPECT_EQ(faults.size(), c.faults) << ::testing::PrintToString(faults);
        // Without the dropouts the late sound is a fault.
        if (c.faults == 0) {
            EXPECT_FALSE(listening::checkPace(starts, {}, 0.1, starts.back(), 0.5).empty());
        }
    }
}

// Games at the fastest pace: a draw of `drawn` moves 1.25 ms apart, every third a hit, each `cycle` seconds.
std::vector<Move> fastestGames(int games, double cycle, int drawn, double first = 0.5)
{
    std::vector<Move> moves;
    for (int game = 0; game < games; ++game) {
        for (int move = 0; move < drawn; ++move)
            moves.push_back({first + cycle * game + 0.00125 * move, move % 3 == 1});
    }
    return moves;
}

struct DrawCase {
    const char* name;
    std::vector<Move> moves;
    std::size_t faults;
};

TEST(Listening, EveryDrawAtTheFastestPaceIsHeardThroughout)
{
    const listening::DrawRule rule{0.15, 2.6, 4.0, 1.0, 3};
    std::vector<Move> missedGame = fastestGames(4, 3.0, 87);
    missedGame.erase(missedGame.begin() + 87, missedGame.begin() + 2 * 87);
    // Only the last sound of the first draw heard, a miss.
    std::vector<Move> cutShort = fastestGames(4, 3.0, 87);
    cutShort.erase(cutShort.begin(), cutShort.begin() + 86);
    // The first draw heard late, as when the device waits for the server to wake up.
    std::vector<Move> late = fastestGames(4, 3.0, 87);
    for (int move = 0; move < 87; ++move)
        late[static_cast<std::size_t>(move)].at += 0.8;
    std::vector<Move> tooLate = fastestGames(4, 3.0, 87);
    for (int move = 0; move < 87; ++move)
        tooLate[static_cast<std::size_t>(move)].at += 1.5;
    const DrawCase cases[] = {
        {"four games 3 s apart", fastestGames(4, 3.0, 87), 0},
        {"the first draw heard late", late, 0},
        {"the first draw heard later than the device may take", tooLate, 1},
        {"games won early, with short draws", fastestGames(4, 2.8, 40), 0},
        {"a draw not heard", missedGame, 1},
        {"the first draw heard only at its end", cutShort, 1},
        {"games too close together", fastestGames(5, 2.3, 87), 3},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<listening::Span> spans = listening::heardSpans(record(c.moves, 12.0), 0.05);
        const std::vector<std::string> faults = listening::checkDraws(spans, 12.0, rule);
        EXPECT_EQ(faults.size(), c.faults) << ::testing::PrintToString(faults);
    }
}

// A recording of the moves that falls silent at a moment, as when the program ends, and goes on silent.
std::vector<float> silentFrom(const std::vector<Move>& moves, double silentAt, double seconds)
{
    std::vector<float> samples = record(moves, seconds);
    std::fill(samples.begin() + static_cast<std::ptrdiff_t>(silentAt * kRate), samples.end(), 0.0f);
    return samples;
}

TEST(Listening, OnlyTheProgramsEndMayCutTheLastDrawShort)
{
    const listening::DrawRule rule{0.15, 2.6, 4.0, 1.0, 3};
    const std::vector<Move> moves = fastestGames(4, 3.0, 87);
    // The program ends 0.05 s into the last draw; the recording goes on 0.3 s after it.
    const std::vector<float> endedThere = silentFrom(moves, 9.55, 9.85);
    EXPECT_EQ(listening::checkDraws(listening::heardSpans(endedThere, 0.05), 9.85, rule), std::vector<std::string>{});
    // Silent for a second before the recording ends: that was no end of the program.
    const std::vector<float> stoppedEarly = silentFrom(moves, 9.55, 10.55);
    EXPECT_EQ(listening::checkDraws(listening::heardSpans(stoppedEarly, 0.05), 10.55, rule).size(), 1u);
}

struct SequenceCase {
    const char* name;
    std::string played; // what was played, one a second from 0.3 s: 'h', 'm' or '-' for nothing
    int late;           // the sound that came late, or -1
    double by;          // how late, in seconds
    bool askedLate;     // whether it was asked for that late too
    std::vector<Move> extra;
    std::size_t faults;
};

// Hits and misses asked for about one a second: each heard once, at the time it was asked for and as the sound
// asked for.
TEST(Listening, ASequenceIsHeardSoundBySoundAtItsTimes)
{
    const std::string asked = "mhmhmhmh";
    const SequenceCase cases[] = {
        {"as asked", "mhmhmhmh", -1, 0.0, false, {}, 0},
        {"a sound asked for 0.4 s late, and heard then", "mhmhmhmh", 5, 0.4, true, {}, 0},
        {"a sound heard 0.3 s after it was asked for", "mhmhmhmh", 3, 0.3, false, {}, 1},
        {"a sound heard 0.3 s before it was asked for", "mhmhmhmh", 3, -0.3, false, {}, 1},
        {"a hit for a miss", "mhmhhhmh", -1, 0.0, false, {}, 1},
        {"a miss for a hit", "mhmmmhmh", -1, 0.0, false, {}, 1},
        {"a sound unheard", "mhmh-hmh", -1, 0.0, false, {}, 1},
        {"a sound heard twice", "mhmhmhmh", -1, 0.0, false, {{5.8, true}}, 1},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> times;
        std::vector<Move> moves = movesOf(c.played, 0.3, 1.0, &times);
        if (c.late >= 0) {
            moves[static_cast<std::size_t>(c.late)].at += c.by;
            if (c.askedLate)
                times[static_cast<std::size_t>(c.late)] += c.by;
        }
        moves.insert(moves.end(), c.extra.begin(), c.extra.end());
        std::sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) { return a.at < b.at; });
        // The program's clock runs 2 s behind the recording's.
        for (double& time : times)
            time -= 2.0;
        const std::vector<float> recording = record(moves, 9.5);
        const std::vector<std::string> faults = listening::checkSequence(
            listening::onsets(recording), listening::heardSpans(recording, 0.05), asked, times);
        EXPECT_EQ(faults.size(), c.faults) << ::testing::PrintToString(faults);
    }
}

TEST(Listening, RawRecordingsAreReadAsSigned16BitLittleEndian)
{
    const std::string path = ::testing::TempDir() + "listening-raw-test.raw";
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        const unsigned char bytes[] = {0x00, 0x40, 0x00, 0xc0, 0xff, 0x7f, 0x00, 0x80, 0x01};
        std::fwrite(bytes, 1, sizeof bytes, file);
        std::fclose(file);
    }
    const std::vector<float> samples = listening::readRaw(path);
    EXPECT_EQ(samples, (std::vector<float>{0.5f, -0.5f, 32767.0f / 32768.0f, -1.0f}));
    std::remove(path.c_str());
}

} // namespace
