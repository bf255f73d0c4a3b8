// The sounds of the files the players opened, each judged and decoded once.
#include "sdl/sound_cache.h"

#include "core/errors.h"

#include <utility>

namespace platform {

std::shared_ptr<const Sound> SoundCache::open(const std::string& path, const SdlLibrary* sdl)
{
    SoundFile file = openSoundFile(path);
    if (const Kept* kept = sounds_.find(path)) {
        if (kept->identity == file.identity) {
            if (kept->sound->failed())
                throw Error(kept->sound->failure());
            return kept->sound;
        }
        // Changed since: the old sound stays with the players that hold it, and no longer here.
        sounds_.erase(path);
    }
    const WaveHeader header = judgedHeader(file, path, sdl);
    auto sound = std::make_shared<Sound>();
    const FileIdentity identity = file.identity;
    if (sdl)
        decoder_.decode(sound, std::move(file), header, path, *sdl);
    else
        sound->finish({});
    sounds_.insert(path, Kept{identity, sound}, convertedFrames(header, kMixRate) * sizeof(float));
    return sound;
}

} // namespace platform
