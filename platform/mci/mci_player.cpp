// One player on the multimedia command interface: a wave-audio device for its current sound, closed with it.
#include "mci/mci_player.h"

#include "core/os_path.h"
#include "mci/mci_error.h"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <filesystem>
#include <iterator>
#include <string>

namespace platform {

namespace {

// The name the wave driver is given for the file. Some drivers (Wine's) read it through the ANSI code page, where
// a folder named in another script is lost: a path with letters beyond ASCII goes by its short name, all ASCII,
// on a volume that keeps short names, and by its own name on one that keeps none.
std::wstring elementName(const std::wstring& path)
{
    if (std::all_of(path.begin(), path.end(), [](wchar_t c) { return c < 0x80; }))
        return path;
    const DWORD size = GetShortPathNameW(path.c_str(), nullptr, 0);
    if (size == 0)
        return path;
    std::wstring shortName(size, L'\0');
    const DWORD length = GetShortPathNameW(path.c_str(), shortName.data(), size);
    if (length == 0 || length >= size)
        return path;
    shortName.resize(length);
    return shortName;
}

} // namespace

MciPlayer::MciPlayer()
{
    wchar_t name[32];
    std::swprintf(name, std::size(name), L"varnika%llx",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(this)));
    alias_ = name;
}

MciPlayer::~MciPlayer()
{
    close();
}

void MciPlayer::open(const std::string& path)
{
    close();
    const std::wstring file = elementName(toOsPath(path).wstring());
    MCI_OPEN_PARMSW parameters{};
    parameters.lpstrDeviceType = L"waveaudio";
    parameters.lpstrElementName = file.c_str();
    parameters.lpstrAlias = alias_.c_str();
    const MCIERROR error = mciSendCommandW(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_OPEN_ALIAS | MCI_WAIT,
                                           reinterpret_cast<DWORD_PTR>(&parameters));
    if (error != 0)
        throwMciError(error);
    device_ = parameters.wDeviceID;
}

void MciPlayer::play()
{
    if (device_ == 0)
        return;
    // From the start: a device whose sound has ended stands at its end, and one still playing goes back.
    MCI_PLAY_PARMS parameters{};
    parameters.dwFrom = 0;
    mciSendCommandW(device_, MCI_PLAY, MCI_FROM, reinterpret_cast<DWORD_PTR>(&parameters));
}

void MciPlayer::close()
{
    if (device_ == 0)
        return;
    // Paused first: a driver may let the sound's queued buffers play out before a close returns (Wine's waits
    // up to a second), while a pause hands them back at once. A device that is not playing refuses the pause.
    MCI_GENERIC_PARMS parameters{};
    mciSendCommandW(device_, MCI_PAUSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&parameters));
    mciSendCommandW(device_, MCI_CLOSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&parameters));
    device_ = 0;
}

} // namespace platform
