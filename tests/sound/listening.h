// Listening to a recording of the program: where a sound starts afresh, where anything is heard, and whether
// that keeps to the pace of the draw.
#pragma once

#include <string>
#include <vector>

namespace listening {

constexpr int kRate = 44100;

// Raw signed 16-bit little-endian mono samples at kRate, as full-scale floats.
std::vector<float> readRaw(const std::string& path);

// A sound server that falls behind (a busy machine) plays exact silence until the stream's next samples come,
// then plays them: the sound stops dead and goes on later where it stopped. Such a dropout is a run of zero
// samples, 2 ms to 1 s long, right after a sound that was still heard; listening skips it, judging the sound
// as it was sent, at the times it was heard. A sound that ends by itself fades out first.
struct Dropout {
    double start = 0.0;
    double length = 0.0;
};
std::vector<Dropout> dropouts(const std::vector<float>& samples);

// The times, in seconds from the first sample, where a sound starts afresh. Every sound of the program opens
// with an attack, so a start is a rise of the level over 5 ms by 6 dB or more above the loudest level of the
// 10 to 30 ms before it: a hit still ringing is at least 13 dB below a new hit or miss half a second later.
// Starts closer than 60 ms count once.
std::vector<double> onsets(const std::vector<float>& samples);

struct Span {
    double start = 0.0;
    double end = 0.0;
    double length() const { return end - start; }
};

// The stretches, in seconds, where anything is heard (10 ms windows above -45 dBFS), with silences shorter
// than `bridge` seconds inside them.
std::vector<Span> heardSpans(const std::vector<float>& samples, double bridge);

// One sound per move: between `from` and `to`, every gap between starts, and from the window's ends to the
// nearest start, is the pace give or take half of it, or half a second at paces over a second, widened by the
// dropouts around it. Returns
// what is wrong, one line each; nothing when all is well.
std::vector<std::string> checkPace(const std::vector<double>& starts, const std::vector<Dropout>& dropouts, double from,
                                   double to, double pace);

// Sound through every draw at the fastest pace, where a whole draw takes a tenth of a second: each draw is
// one span at least `shortest` long, and the spans follow one another, game after game, `cycleMin` to
// `cycleMax` seconds apart; at least `count` of them. The first draw may be heard up to `firstLate` seconds
// late, while the device starts. A span that runs into the end of the recording is not judged by its length.
struct DrawRule {
    double shortest = 0.0;
    double cycleMin = 0.0;
    double cycleMax = 0.0;
    double firstLate = 0.0;
    int count = 0;
};
std::vector<std::string> checkDraws(const std::vector<Span>& spans, double recordingEnd, const DrawRule& rule);

// Sounds asked for at the times `asked`, in seconds on the program's clock, of the kinds in `pattern`: 'h' a hit,
// heard half a second or longer, 'm' a miss, heard a third of a second at most. Exactly one start per sound, each
// within kSequenceTolerance of its time, the program's clock set against the recording's where the sounds say
// it lies. Sounds must be asked for far enough apart for a hit to end before the next sound starts.
constexpr double kSequenceTolerance = 0.15;
std::vector<std::string> checkSequence(const std::vector<double>& starts, const std::vector<Span>& spans,
                                       const std::string& pattern, const std::vector<double>& asked);

} // namespace listening
