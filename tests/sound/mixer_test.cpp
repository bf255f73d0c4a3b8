// The mixing of the voices that sound at once: sums, ends, clipping and how far each voice moves on.
#include "sdl/mixer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using platform::Sound;
using platform::Voice;

namespace {

// A voice as it stands before the mix. A position equal to the number of samples means the sound
// has ended, as with the quiet voice below.
struct VoiceState {
    std::vector<float> samples;
    std::size_t position;
};

struct MixCase {
    const char* name;
    std::vector<VoiceState> voices;
    // Samples to mix, which may be more than a voice has left. The expected output needs exactly
    // this many entries.
    std::size_t count;
    std::vector<float> out;
    std::vector<std::size_t> positions; // of each voice afterwards
};

TEST(MixVoices, AddsTheVoicesNextSamplesAndMovesThemOn)
{
    // With two voices at different places, the first goes on from index 1: 0.2 - 0.5 = -0.3 and
    // 0.3 + 0.25 = 0.55. The second has then ended, so 0.4 and 0.5 come through alone, leaving
    // positions 5 and 2. In the clipping case 0.75 + 0.5 = 1.25 becomes 1.0, while 0.5 + 0.25
    // stays 0.75.
    const MixCase cases[] = {
        {"no voice", {}, 3, {0, 0, 0}, {}},
        {"one voice from its start", {{{0.1f, 0.2f, 0.3f, 0.4f}, 0}}, 3, {0.1f, 0.2f, 0.3f}, {3}},
        {"one voice ending inside the buffer", {{{0.1f, 0.2f, 0.3f, 0.4f}, 2}}, 4, {0.3f, 0.4f, 0, 0}, {4}},
        {"a quiet voice adds nothing", {{{0.5f, 0.5f}, 2}, {{0.25f, -0.25f, 0.125f}, 0}}, 3, {0.25f, -0.25f, 0.125f}, {2, 3}},
        {"two voices at different places",
         {{{0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, 1}, {{-0.5f, 0.25f}, 0}},
         4,
         {-0.3f, 0.55f, 0.4f, 0.5f},
         {5, 2}},
        {"sums beyond full scale are clipped",
         {{{0.75f, -0.75f, 0.5f}, 0}, {{0.5f, -0.5f, 0.25f}, 0}},
         3,
         {1.0f, -1.0f, 0.75f},
         {3, 3}},
        {"an empty voice", {{{}, 0}, {{0.5f}, 0}}, 2, {0.5f, 0}, {0, 1}},
    };
    for (const MixCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Voice> voices;
        for (const VoiceState& state : c.voices)
            voices.push_back(Voice{Sound::decodedFrom(state.samples), state.position, true});
        // Addresses are taken only once the vector is full, since a push_back that reallocates
        // would leave earlier pointers dangling.
        std::vector<Voice*> pointers;
        for (Voice& voice : voices)
            pointers.push_back(&voice);
        // Stale data in the buffer must not leak into the output.
        std::vector<float> out(c.count, 9.0f);
        platform::mixVoices(pointers, out.data(), out.size());

        // Fatal on a mismatch, because the loop below indexes the expected samples by the output's
        // size.
        ASSERT_EQ(out.size(), c.out.size());
        for (std::size_t i = 0; i < out.size(); ++i)
            EXPECT_FLOAT_EQ(out[i], c.out[i]) << "sample " << i;
        for (std::size_t v = 0; v < voices.size(); ++v)
            EXPECT_EQ(voices[v].position, c.positions[v]) << "voice " << v;
    }
}

TEST(MixVoices, ARestartedVoiceSoundsFromItsBeginningAndASilencedOneNoMore)
{
    Voice voice{Sound::decodedFrom({0.1f, 0.2f, 0.3f}), 0, true};
    std::vector<Voice*> voices{&voice};
    std::vector<float> out(2);
    platform::mixVoices(voices, out.data(), out.size());
    // The first mix used two of the three samples, so without this the next would give 0.3 and
    // then silence.
    voice.restart();
    platform::mixVoices(voices, out.data(), out.size());
    EXPECT_EQ(out, (std::vector<float>{0.1f, 0.2f}));
    voice.silence();
    EXPECT_TRUE(voice.quiet());
    platform::mixVoices(voices, out.data(), out.size());
    EXPECT_EQ(out, (std::vector<float>{0, 0}));
}

TEST(MixVoices, AVoiceWhoseSoundIsStillBeingDecodedWaitsAtItsBeginning)
{
    auto sound = std::make_shared<Sound>();
    Voice voice{sound, 0, false};
    voice.restart();
    EXPECT_FALSE(voice.quiet()) << "a voice waiting for its sound still wants the device";
    std::vector<Voice*> voices{&voice};
    std::vector<float> out(2, 9.0f);
    platform::mixVoices(voices, out.data(), out.size());
    EXPECT_EQ(out, (std::vector<float>{0, 0}));
    // Had the wait moved the voice on by two, the mix after decoding would begin at 0.3.
    EXPECT_EQ(voice.position, 0u);

    // The voice shares this Sound, so it is heard without a second restart.
    sound->finish({0.1f, 0.2f, 0.3f});
    platform::mixVoices(voices, out.data(), out.size());
    EXPECT_EQ(out, (std::vector<float>{0.1f, 0.2f}));

    // One whose decoding failed is quiet for good.
    auto failed = std::make_shared<Sound>();
    failed->fail("Unknown WAVE format tag: 0x0055");
    Voice silent{failed, 0, false};
    silent.restart();
    EXPECT_TRUE(silent.quiet());
}

} // namespace
