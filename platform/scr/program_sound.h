// The sound the program plays through: the multimedia command interface where the build has it, otherwise
// players that open every sound as the real ones do (a missing file still fails) and play nothing.
#pragma once

#include "core/audio.h"
#include "core/errors.h"
#include "core/os_path.h"

#include <filesystem>
#include <memory>
#include <string>

#if __has_include("mci/mci_audio.h")
#include "mci/mci_audio.h"

class ProgramSound {
public:
    platform::Audio& audio() { return audio_; }

private:
    platform::MciAudio audio_;
};

#else

// Until the multimedia back end is part of the build, the program plays silently.
class ProgramSound {
public:
    platform::Audio& audio() { return audio_; }

private:
    class SilentAudio : public platform::Audio {
    public:
        std::unique_ptr<platform::MediaPlayer> makePlayer() override { return std::make_unique<Player>(); }

    private:
        class Player : public platform::MediaPlayer {
        public:
            void open(const std::string& path) override
            {
                std::error_code error;
                if (!std::filesystem::is_regular_file(platform::toOsPath(path), error))
                    throw platform::Error("Cannot open file " + path);
            }
            void play() override {}
        };
    };
    SilentAudio audio_;
};

#endif
