// Listening to a recording of the program: where a sound starts afresh, where anything is heard, and whether
// that keeps to the pace of the draw.
#include "listening.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace listening {

namespace {

constexpr std::size_t kHop = 110;          // 2.5 ms between windows
constexpr std::size_t kWindow = 2 * kHop;  // 5 ms
constexpr std::size_t kBeforeFrom = 12;    // the level before a start is looked at from 30 ms
constexpr std::size_t kBeforeTo = 4;       // to 10 ms before it
constexpr double kRise = 4.0;              // 6 dB, in power
constexpr std::size_t kOnceWithin = 24;    // 60 ms, in hops
constexpr double kFloor = 3.16e-5;         // -45 dBFS, as mean square

double meanSquare(const std::vector<float>& samples, std::size_t from, std::size_t length)
{
    double sum = 0.0;
    for (std::size_t i = from; i < from + length; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return sum / static_cast<double>(length);
}

// The samples with the dropouts left out, and where each of them was in the recording.
struct Spliced {
    std::vector<float> samples;
    std::vector<std::size_t> at;

    double seconds(std::size_t index) const { return static_cast<double>(at[index]) / kRate; }
};

constexpr std::size_t kShortestDropout = kRate / 500; // 2 ms
constexpr std::size_t kLongestDropout = kRate;        // 1 s
constexpr std::size_t kCutWindow = kRate / 1000;      // the 1 ms before it, still heard
constexpr double kCutLevel = 1e-5;                     // -50 dBFS; a fade-out ends some 40 dB lower

// Each dropout as the first sample and the number of zeros.
std::vector<std::pair<std::size_t, std::size_t>> findDropouts(const std::vector<float>& samples)
{
    std::vector<std::pair<std::size_t, std::size_t>> found;
    for (std::size_t i = kCutWindow; i < samples.size();) {
        if (samples[i] != 0.0f) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < samples.size() && samples[end] == 0.0f)
            ++end;
        const std::size_t length = end - i;
        if (end < samples.size() && length >= kShortestDropout && length <= kLongestDropout
            && meanSquare(samples, i - kCutWindow, kCutWindow) > kCutLevel)
            found.emplace_back(i, length);
        i = end;
    }
    return found;
}

Spliced splice(const std::vector<float>& samples)
{
    Spliced spliced;
    std::size_t from = 0;
    const auto keep = [&](std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            spliced.samples.push_back(samples[i]);
            spliced.at.push_back(i);
        }
    };
    for (const auto& [start, length] : findDropouts(samples)) {
        keep(start);
        from = start + length;
    }
    keep(samples.size());
    return spliced;
}

std::string format(const char* pattern, double a, double b = 0.0, double c = 0.0)
{
    char text[160];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

} // namespace

std::vector<float> readRaw(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto low = static_cast<unsigned char>(bytes[2 * i]);
        const auto high = static_cast<unsigned char>(bytes[2 * i + 1]);
        samples[i] = static_cast<float>(static_cast<std::int16_t>(low | high << 8)) / 32768.0f;
    }
    return samples;
}

std::vector<Dropout> dropouts(const std::vector<float>& samples)
{
    std::vector<Dropout> found;
    for (const auto& [start, length] : findDropouts(samples))
        found.push_back({static_cast<double>(start) / kRate, static_cast<double>(length) / kRate});
    return found;
}

std::vector<double> onsets(const std::vector<float>& recording)
{
    const Spliced spliced = splice(recording);
    const std::vector<float>& samples = spliced.samples;
    std::vector<double> level;
    for (std::size_t at = 0; at + kWindow <= samples.size(); at += kHop)
        level.push_back(meanSquare(samples, at, kWindow));

    std::vector<double> starts;
    for (std::size_t k = kBeforeFrom; k < level.size(); ++k) {
        const double before = *std::max_element(level.begin() + static_cast<long>(k - kBeforeFrom),
                                                level.begin() + static_cast<long>(k - kBeforeTo + 1));
        if (level[k] > kFloor && level[k] >= kRise * before) {
            starts.push_back(spliced.seconds(k * kHop));
            k += kOnceWithin - 1;
        }
    }
    return starts;
}

std::vector<Span> heardSpans(const std::vector<float>& recording, double bridge)
{
    const Spliced spliced = splice(recording);
    const std::vector<float>& samples = spliced.samples;
    const std::size_t window = kRate / 100;
    std::vector<Span> spans;
    for (std::size_t at = 0; at + window <= samples.size(); at += window) {
        if (meanSquare(samples, at, window) <= kFloor)
            continue;
        const double start = spliced.seconds(at);
        const double end = spliced.seconds(at + window - 1) + 1.0 / kRate;
        if (!spans.empty() && start - spans.back().end < bridge)
            spans.back().end = end;
        else
            spans.push_back({start, end});
    }
    return spans;
}

std::vector<std::string> checkPace(const std::vector<double>& starts, const std::vector<Dropout>& dropouts, double from,
                                   double to, double pace)
{
    // How long the server was silent between two times.
    const auto behind = [&dropouts](double a, double b) {
        double total = 0.0;
        for (const Dropout& dropout : dropouts) {
            if (dropout.start < b && dropout.start + dropout.length > a)
                total += dropout.length;
        }
        return total;
    };
    // Half a pace tells a missing or doubled sound at any pace; half a second more tells a sound out of step
    // at the slow ones.
    const double tolerance = std::min(0.5 * pace, 0.5);
    std::vector<std::string> faults;
    std::vector<double> marks{from};
    for (double start : starts) {
        if (start >= from && start <= to)
            marks.push_back(start);
    }
    marks.push_back(to);
    for (std::size_t i = 1; i < marks.size(); ++i) {
        const double gap = marks[i] - marks[i - 1];
        const bool edge = i == 1 || i + 1 == marks.size();
        // A sound the server held back comes late by as long as it was silent, and the next one on time.
        const double slack = behind(marks[i - 1] - pace, marks[i]);
        if (gap > pace + tolerance + slack)
            faults.push_back(format("no sound for %.3f s, from %.3f s to %.3f s", gap, marks[i - 1], marks[i]));
        else if (!edge && gap < pace - tolerance - slack)
            faults.push_back(format("two sounds %.3f s apart, at %.3f s and %.3f s", gap, marks[i - 1], marks[i]));
    }
    return faults;
}

std::vector<std::string> checkDraws(const std::vector<Span>& spans, double recordingEnd, const DrawRule& rule)
{
    std::vector<std::string> faults;
    if (static_cast<int>(spans.size()) < rule.count)
        faults.push_back(format("%.0f draws heard where %.0f were due", static_cast<double>(spans.size()), rule.count));
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const Span& span = spans[i];
        // The program's end cuts the last draw short at once, and the recording goes on a moment after it.
        const bool cutByTheEnd = i + 1 == spans.size() && span.end > recordingEnd - 0.5;
        if (!cutByTheEnd && span.length() < rule.shortest)
            faults.push_back(format("the draw at %.3f s is heard for only %.3f s", span.start, span.length()));
        if (i > 0) {
            const double gap = span.start - spans[i - 1].start;
            const double shortest = i == 1 ? rule.cycleMin - rule.firstLate : rule.cycleMin;
            if (gap < shortest || gap > rule.cycleMax)
                faults.push_back(format("draws heard %.3f s apart, at %.3f s and %.3f s", gap, spans[i - 1].start, span.start));
        }
    }
    return faults;
}

std::vector<std::string> checkSequence(const std::vector<double>& starts, const std::vector<Span>& spans,
                                       const std::string& pattern, const std::vector<double>& asked)
{
    if (starts.size() != pattern.size())
        return {format("%.0f sounds heard where %.0f were asked for", static_cast<double>(starts.size()),
                       static_cast<double>(pattern.size()))};
    if (starts.empty() || asked.size() != starts.size())
        return {format("%.0f times given for %.0f sounds", static_cast<double>(asked.size()),
                       static_cast<double>(pattern.size()))};
    // Where the program's clock stands in the recording, by the middle of what each sound says of it.
    std::vector<double> offsets;
    for (std::size_t i = 0; i < starts.size(); ++i)
        offsets.push_back(starts[i] - asked[i]);
    std::nth_element(offsets.begin(), offsets.begin() + static_cast<long>(offsets.size() / 2), offsets.end());
    const double offset = offsets[offsets.size() / 2];

    std::vector<std::string> faults;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const double due = asked[i] + offset;
        if (std::abs(starts[i] - due) > kSequenceTolerance)
            faults.push_back(format("sound %.0f started at %.3f s, due at %.3f s", static_cast<double>(i), starts[i], due));
        // How long it was heard: to the end of its stretch, or to the next start.
        double heard = 0.0;
        for (const Span& span : spans) {
            if (span.start <= starts[i] + 0.02 && span.end > starts[i])
                heard = span.end - starts[i];
        }
        if (i + 1 < starts.size())
            heard = std::min(heard, starts[i + 1] - starts[i]);
        const bool hit = pattern[i] == 'h';
        if (hit ? heard < 0.5 : heard > 1.0 / 3.0)
            faults.push_back(format(hit ? "sound %.0f at %.3f s was heard for %.3f s: no hit" :
                                          "sound %.0f at %.3f s was heard for %.3f s: no miss",
                                    static_cast<double>(i), starts[i], heard));
    }
    return faults;
}

} // namespace listening
