// Sound players that open their sounds as usual but never play them, for a run that must stay quiet.
#pragma once

#include "core/audio.h"

#include <memory>
#include <string>

namespace platform {

// A sound that cannot be opened still fails as it would elsewhere: only the playing is left out.
class MutedAudio : public Audio {
public:
    explicit MutedAudio(Audio& audio) : audio_(audio) {}

    std::unique_ptr<MediaPlayer> makePlayer() override { return std::make_unique<Player>(audio_.makePlayer()); }

private:
    class Player : public MediaPlayer {
    public:
        explicit Player(std::unique_ptr<MediaPlayer> player) : player_(std::move(player)) {}
        void open(const std::string& path) override { player_->open(path); }
        void play() override {}

    private:
        std::unique_ptr<MediaPlayer> player_;
    };

    Audio& audio_;
};

} // namespace platform
