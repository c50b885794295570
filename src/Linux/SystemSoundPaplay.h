#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Linux/ProcessPosix.h"
#include "Ports/SystemSound.h"

namespace vanto {

// Sounds of the freedesktop sound theme played with PulseAudio's paplay (PipeWire serves it too).
class SystemSoundPaplay final : public SystemSound {
public:
    // The sound folders of the XDG data folders and paplay from PATH.
    SystemSoundPaplay();
    // Folders holding sound themes (each with "freedesktop/stereo/...") and the player program.
    SystemSoundPaplay(std::vector<std::string> soundDirs, std::string player);

    bool canPlay(const std::string& name) const override;
    void play(const std::string& name) override;

    // The theme file for a sound name, if there is one.
    std::optional<std::string> fileFor(const std::string& name) const;

private:
    std::vector<std::string> m_soundDirs;
    std::string m_player;
    ProcessPosix m_processes;
};

} // namespace vanto
