// One player on the multimedia command interface: a wave-audio device for its current sound, closed with it.
#include "mci/mci_player.h"

#include "core/os_path.h"
#include "mci/mci_error.h"

#include <windows.h>
#include <mmsystem.h>

#include <cstdint>
#include <cwchar>
#include <filesystem>
#include <iterator>
#include <string>

namespace platform {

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
    // The wide path, so that a folder named in any script reaches the system whole.
    const std::wstring file = toOsPath(path).wstring();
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
    MCI_GENERIC_PARMS parameters{};
    mciSendCommandW(device_, MCI_CLOSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&parameters));
    device_ = 0;
}

} // namespace platform
