// Judges a recording of the program's sounds: `heard pace MS SETTLE FILE` for one sound per move at a pace of
// MS milliseconds, from SETTLE seconds after the first sound to the last one; `heard draws SEEN ENDED FILE` for
// sound through every draw at the fastest pace, SEEN draws having been seen on the screen and the program having
// ended ENDED seconds into the recording; `heard sequence PATTERN FILE MS...` for hits ('h') and misses ('m') asked for
// at the times given, in milliseconds on the program's clock. Prints what it heard and what is wrong; exits with 1 when something is.
#include "listening.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int report(const std::vector<std::string>& faults)
{
    for (const std::string& fault : faults)
        std::printf("FAULT: %s\n", fault.c_str());
    return faults.empty() ? 0 : 1;
}

// Dropouts are the server's, on a busy machine; they are told, and listening looks past them.
void tellDropouts(const std::vector<float>& samples)
{
    const std::vector<listening::Dropout> dropouts = listening::dropouts(samples);
    if (dropouts.empty())
        return;
    std::printf("the server fell behind at (s):");
    for (const listening::Dropout& dropout : dropouts)
        std::printf(" %.3f (%.0f ms)", dropout.start, dropout.length * 1000);
    std::printf("\n");
}

// Where sounds start, told with the dropouts around them.
std::vector<double> tellStarts(const std::vector<float>& samples)
{
    tellDropouts(samples);
    const std::vector<double> starts = listening::onsets(samples);
    std::printf("sounds start at (s):");
    for (double start : starts)
        std::printf(" %.3f", start);
    std::printf("\n");
    return starts;
}

int judgePace(double pace, double settle, const std::vector<float>& samples)
{
    const std::vector<double> starts = tellStarts(samples);
    if (starts.empty())
        return report({"nothing heard"});
    // The recording goes on a little after the program has ended, so it is judged up to the last sound.
    const double from = starts.front() + settle;
    const double to = starts.back();
    std::printf("judged from %.3f s to %.3f s at a pace of %.3f s\n", from, to, pace);
    if (to - from < 4 * pace)
        return report({"the recording is too short to judge"});
    return report(listening::checkPace(starts, listening::dropouts(samples), from, to, pace));
}

int judgeDraws(int seen, double ended, const std::vector<float>& samples)
{
    tellDropouts(samples);
    // Where the program ended, which cuts its last draw short: the recording goes on after it for as long as a
    // busy machine takes to stop the recorder.
    const double end = std::min(ended, static_cast<double>(samples.size()) / listening::kRate);
    const std::vector<listening::Span> spans = listening::heardSpans(samples, 0.05);
    std::printf("heard (s):");
    for (const listening::Span& span : spans)
        std::printf(" %.3f-%.3f", span.start, span.end);
    std::printf("\n");
    // A game at the fastest pace: the shuffles and the draw take a few tenths of a second, the result window
    // 2.5 s. The draw itself, some eighty moves of a little over a millisecond each, is heard for its tenth of
    // a second and the last sound's end: a miss rings out within 0.05 s. The first draw may wait up to two
    // seconds for the server's first wake-up. Every draw seen on the screen is heard, but the last, which the
    // program's end may cut off before its first sound: counted by the screen, not by the recording's length,
    // which a busy machine stretches past the program's end.
    const listening::DrawRule rule{0.15, 2.6, 4.0, 2.0, seen - 1};
    return report(listening::checkDraws(spans, end, rule));
}

int judgeSequence(const std::string& pattern, const std::vector<float>& samples, const std::vector<double>& asked)
{
    const std::vector<double> starts = tellStarts(samples);
    return report(listening::checkSequence(starts, listening::heardSpans(samples, 0.05), pattern, asked));
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 4 && args[0] == "pace")
            return judgePace(std::atof(args[1].c_str()) / 1000.0, std::atof(args[2].c_str()), listening::readRaw(args[3]));
        if (args.size() == 4 && args[0] == "draws")
            return judgeDraws(std::atoi(args[1].c_str()), std::atof(args[2].c_str()), listening::readRaw(args[3]));
        if (args.size() >= 3 && args[0] == "sequence") {
            std::vector<double> asked;
            for (std::size_t i = 3; i < args.size(); ++i)
                asked.push_back(std::atof(args[i].c_str()) / 1000.0);
            return judgeSequence(args[1], listening::readRaw(args[2]), asked);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "heard: %s\n", error.what());
        return 2;
    }
    std::fprintf(stderr, "usage: heard pace MS SETTLE FILE | heard draws SEEN ENDED FILE | heard sequence PATTERN FILE MS...\n");
    return 2;
}
