#include "Linux/SystemSoundPaplay.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <cstdlib>
#include <map>

namespace vanto {

namespace {
// The sounds asked for by name, as the freedesktop theme calls them.
std::string themeEventFor(const std::string& name) {
    static const std::map<std::string, std::string> names{
        {"Glass", "complete"},
    };
    auto it = names.find(name);
    return it == names.end() ? name : it->second;
}

std::vector<std::string> xdgSoundDirs() {
    std::vector<std::string> dirs;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (dataHome && *dataHome)
        dirs.push_back(std::string(dataHome) + "/sounds");
    else if (home && *home)
        dirs.push_back(std::string(home) + "/.local/share/sounds");
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    std::string list = dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share";
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        if (end > start) dirs.push_back(list.substr(start, end - start) + "/sounds");
        start = end + 1;
    }
    return dirs;
}
} // namespace

SystemSoundPaplay::SystemSoundPaplay()
    : SystemSoundPaplay(xdgSoundDirs(),
                        QStandardPaths::findExecutable(QStringLiteral("paplay")).toStdString()) {}

SystemSoundPaplay::SystemSoundPaplay(std::vector<std::string> soundDirs, std::string player)
    : m_soundDirs(std::move(soundDirs)), m_player(std::move(player)) {}

std::optional<std::string> SystemSoundPaplay::fileFor(const std::string& name) const {
    const std::string event = themeEventFor(name);
    // A theme event id is a plain word; anything that could walk out of the theme folder is no sound.
    if (event.empty() || event.find('/') != std::string::npos || event[0] == '.') return std::nullopt;
    for (const auto& dir : m_soundDirs) {
        for (const char* ext : {".oga", ".ogg", ".wav"}) {
            const std::string path = dir + "/freedesktop/stereo/" + event + ext;
            if (QFileInfo(QString::fromStdString(path)).isFile()) return path;
        }
    }
    return std::nullopt;
}

bool SystemSoundPaplay::canPlay(const std::string& name) const {
    return !m_player.empty() && fileFor(name).has_value();
}

void SystemSoundPaplay::play(const std::string& name) {
    if (m_player.empty()) return;
    auto file = fileFor(name);
    if (!file) return;
    // Left to run on its own, so the sound never holds up the main thread.
    m_processes.spawn(m_player, {*file});
}

} // namespace vanto
