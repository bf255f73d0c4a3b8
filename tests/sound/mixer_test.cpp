// The mixing of the voices that sound at once: sums, ends, clipping and how far each voice moves on.
#include "sdl/mixer.h"

#include <gtest/gtest.h>

#include <vector>

using platform::Voice;

namespace {

struct VoiceState {
    std::vector<float> samples;
    std::size_t position;
};

struct MixCase {
    const char* name;
    std::vector<VoiceState> voices;
    std::size_t count;
    std::vector<float> out;
    std::vector<std::size_t> positions; // of each voice afterwards
};

TEST(MixVoices, AddsTheVoicesNextSamplesAndMovesThemOn)
{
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
            voices.push_back(Voice{state.samples, state.position});
        std::vector<Voice*> pointers;
        for (Voice& voice : voices)
            pointers.push_back(&voice);
        // Stale data in the buffer must not leak into the output.
        std::vector<float> out(c.count, 9.0f);
        platform::mixVoices(pointers, out.data(), out.size());

        ASSERT_EQ(out.size(), c.out.size());
        for (std::size_t i = 0; i < out.size(); ++i)
            EXPECT_FLOAT_EQ(out[i], c.out[i]) << "sample " << i;
        for (std::size_t v = 0; v < voices.size(); ++v)
            EXPECT_EQ(voices[v].position, c.positions[v]) << "voice " << v;
    }
}

TEST(MixVoices, ARestartedVoiceSoundsFromItsBeginningAndASilencedOneNoMore)
{
    Voice voice{{0.1f, 0.2f, 0.3f}, 0};
    std::vector<Voice*> voices{&voice};
    std::vector<float> out(2);
    platform::mixVoices(voices, out.data(), out.size());
    voice.restart();
    platform::mixVoices(voices, out.data(), out.size());
    EXPECT_EQ(out, (std::vector<float>{0.1f, 0.2f}));
    voice.silence();
    EXPECT_TRUE(voice.quiet());
    platform::mixVoices(voices, out.data(), out.size());
    EXPECT_EQ(out, (std::vector<float>{0, 0}));
}

} // namespace
