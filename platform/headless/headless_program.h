// A whole program on the virtual clock: the loop, the window system that shows nothing, sound that plays
// nothing and the application over them. Tests, the renderer and the benchmarks run the program this way, hours
// of it in seconds and without a display.
#pragma once

#include "core/application.h"
#include "core/geometry.h"
#include "headless/headless_window_system.h"
#include "headless/recording_audio.h"
#include "headless/virtual_loop.h"

#include <utility>

namespace platform {

struct HeadlessProgram {
    // What differs from one such run to another.
    struct Setup {
        // The surroundings the program is handed: arguments, its own file, the locale, the clock that seeds
        // the engine, its files, where its lines go.
        Application::Environment environment;
        // The screen the forms see, and how its texts are measured: roughly when no metrics are given.
        Size screen = {1024, 768};
        const TextMetrics* metrics = nullptr;
    };

    explicit HeadlessProgram(Setup setup)
        : windows(setup.screen, setup.metrics), application(loop, windows, audio, std::move(setup.environment))
    {
    }

    // Ended in the reverse order: the application's forms let go of their timers and their views while the
    // loop and the window system still stand.
    VirtualLoop loop;
    HeadlessWindowSystem windows;
    RecordingAudio audio;
    Application application;
};

} // namespace platform
