// Sound players for tests: they play nothing and record what they were asked to do.
#pragma once

#include "core/audio.h"

#include <string>
#include <vector>

namespace platform {

class RecordingAudio : public Audio {
public:
    struct Event {
        int player;          // players are numbered in the order they were made, from 1
        std::string action;  // "open <path>" or "play"
        bool operator==(const Event&) const = default;
    };

    std::unique_ptr<MediaPlayer> makePlayer() override;

    std::vector<Event> events;
    // When set, opening a file that does not exist fails as a real player's open would.
    bool checkFiles = false;

private:
    int players_ = 0;
};

} // namespace platform
