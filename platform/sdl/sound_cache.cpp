// The sounds of the files the players opened, each judged and decoded once.
#include "sdl/sound_cache.h"

#include "core/errors.h"

#include <functional>
#include <utility>

namespace platform {

std::size_t SoundCache::KeyHash::operator()(const Key& key) const
{
    std::size_t hash = std::hash<std::string>{}(key.path);
    const auto mix = [&hash](auto value) { hash = hash * 31 + std::hash<decltype(value)>{}(value); };
    mix(key.identity.inode);
    mix(key.identity.bytes);
    mix(key.identity.changed.tv_nsec);
    return hash;
}

std::shared_ptr<const Sound> SoundCache::open(const std::string& path, const SdlLibrary* sdl)
{
    SoundFile file = openSoundFile(path);
    Key key{path, file.identity};
    if (const std::shared_ptr<Sound>* kept = sounds_.find(key)) {
        if ((*kept)->failed())
            throw Error((*kept)->failure());
        return *kept;
    }
    const WaveHeader header = judgedHeader(file, path, sdl);
    auto sound = std::make_shared<Sound>();
    if (sdl)
        decoder_.decode(sound, std::move(file), header, path, *sdl);
    else
        sound->finish({});
    sounds_.insert(std::move(key), sound, convertedFrames(header, kMixRate) * sizeof(float));
    return sound;
}

} // namespace platform
