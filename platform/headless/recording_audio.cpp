// Sound players for tests: they play nothing and record what they were asked to do.
#include "headless/recording_audio.h"

#include "core/errors.h"
#include "core/os_path.h"

#include <filesystem>

namespace platform {

namespace {

class RecordingPlayer : public MediaPlayer {
public:
    RecordingPlayer(RecordingAudio& audio, int number) : audio_(audio), number_(number) {}

    void open(const std::string& path) override
    {
        audio_.events.push_back({number_, "open " + path});
        if (audio_.checkFiles && !std::filesystem::is_regular_file(toOsPath(path)))
            throw Error("Couldn't open " + path);
    }
    void play() override { audio_.events.push_back({number_, "play"}); }

private:
    RecordingAudio& audio_;
    int number_;
};

} // namespace

std::unique_ptr<MediaPlayer> RecordingAudio::makePlayer()
{
    return std::make_unique<RecordingPlayer>(*this, ++players_);
}

} // namespace platform
