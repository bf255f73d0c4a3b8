// When the program's first frame was complete, for the benchmark: a build configured with
// -DVARNIKA_REPORT_FIRST_FRAME=ON prints "first-frame <microseconds since the epoch>" to standard error once a
// window system has finished its first paint on the screen. In every other build this is nothing at all.
#pragma once

namespace platform {

inline constexpr bool kReportsFirstFrame = VARNIKA_REPORTS_FIRST_FRAME;

class FirstFrameReport {
public:
    // After each paint that reached the screen; only the first is reported.
    void painted()
    {
        if constexpr (kReportsFirstFrame) {
            if (pending_) {
                pending_ = false;
                print();
            }
        }
    }

private:
    static void print();
    bool pending_ = kReportsFirstFrame;
};

} // namespace platform
