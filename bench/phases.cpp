// The fastest pace: how long a whole game takes at pace "1" on a real display, phase by phase, and what the
// program's own work costs per move, painting included.
//
//   varnika_phases <program-folder> [games]   (5 games by default)
//
// The folder is laid out as the installed program's (setting/mfz.dat beside it), with the pace set to "1".
// The program runs as the screensaver does, on the Qt event loop and window system; the phases are read
// off the table as the engine changes it: the ticket panel shows at each game's start and hides when the
// ticket is full, the first ticket number shows when the ticket shuffle is over, and the move caption
// counts the draw. The first game is left out: it also pays for the program's start.
#include "app/Unit1.h"
#include "app/program.h"
#include "core/application.h"
#include "headless/recording_audio.h"
#include "qt/qt_runtime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

double wallMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double cpuMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Game {
    double start = 0, fillStart = 0, ticketDone = 0, firstMove = 0, lastMove = 0, end = 0;
    double drawCpuStart = 0, drawCpuEnd = 0;
    int moves = 0;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: varnika_phases <program-folder> [games]\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::absolute(argv[1]);
    const int wanted = argc > 2 ? std::atoi(argv[2]) : 5;

    int qtArgc = 1;
    platform::QtRuntime runtime(qtArgc, argv);
    platform::RecordingAudio silence;
    platform::Application::Environment environment = runtime.environment();
    environment.arguments = {"/S"};
    environment.executable = folder / "varnika";
    platform::Application application(runtime.loop(), runtime.windows(), silence, environment);
    runtime.terminateOnSignals(application);
    Program program(application);
    TForm1& table = *program.forms.Form1;

    std::vector<Game> games;
    bool filling = false;
    table.Panel2.setChangeListener([&] {
        if (table.Panel2.visible()) {
            if (!games.empty())
                games.back().end = wallMs();
            if (static_cast<int>(games.size()) > wanted) {
                application.terminate();
                return;
            }
            games.push_back({});
            games.back().start = wallMs();
            filling = false;
        } else if (!games.empty()) {
            games.back().ticketDone = wallMs();
        }
    });
    for (int r = 1; r <= 6; ++r) {
        for (int c = 0; c <= 8; ++c) {
            platform::Label& cell = table.I(r, c);
            cell.setChangeListener([&] {
                if (!filling && cell.visible() && !games.empty()) {
                    filling = true;
                    games.back().fillStart = wallMs();
                }
            });
        }
    }
    // A caption change is heard before and after it is made; each new caption is a move.
    std::string lastCaption = table.Label5.caption();
    table.Label5.setChangeListener([&] {
        if (games.empty() || table.Label5.caption() == lastCaption)
            return;
        lastCaption = table.Label5.caption();
        Game& game = games.back();
        const double now = wallMs();
        if (game.moves == 0) {
            game.firstMove = now;
            game.drawCpuStart = cpuMs();
        }
        ++game.moves;
        game.lastMove = now;
        game.drawCpuEnd = cpuMs();
    });

    application.run();

    // The first game also pays for the start; a game cut short by the end has no end.
    std::vector<double> shuffle1, fill, shuffle2, draw, result, perMove, cpuPerMove;
    for (std::size_t i = 1; i < games.size(); ++i) {
        const Game& g = games[i];
        if (g.end == 0 || g.moves < 2)
            continue;
        shuffle1.push_back(g.fillStart - g.start);
        fill.push_back(g.ticketDone - g.fillStart);
        shuffle2.push_back(g.firstMove - g.ticketDone);
        draw.push_back(g.lastMove - g.firstMove);
        result.push_back(g.end - g.lastMove);
        perMove.push_back((g.lastMove - g.firstMove) / (g.moves - 1));
        cpuPerMove.push_back((g.drawCpuEnd - g.drawCpuStart) / (g.moves - 1));
    }
    std::printf("games %zu\n", shuffle1.size());
    std::printf("shuffle-ms %.1f\n", median(shuffle1));
    std::printf("ticket-ms %.2f\n", median(fill));
    std::printf("second-shuffle-ms %.1f\n", median(shuffle2));
    std::printf("draw-ms %.1f\n", median(draw));
    std::printf("result-ms %.1f\n", median(result));
    std::printf("move-interval-ms %.3f\n", median(perMove));
    std::printf("move-cpu-ms %.3f\n", median(cpuPerMove));
    return 0;
}
