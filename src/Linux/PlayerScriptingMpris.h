#pragma once

#include <QObject>
#include <functional>
#include <map>

#include "Core/ListenerList.h"
#include "Ports/PlayerScripting.h"

namespace vanto {

// Spotify asked through its MPRIS interface on the session bus. Music does not exist here: it
// never runs, so it is never asked.
class PlayerScriptingMpris final : public QObject, public PlayerScripting {
    Q_OBJECT
public:
    PlayerScriptingMpris();
    bool isRunning(const std::string& playerID) override;
    std::optional<Reading> query(const std::string& playerID) override;
    void command(const std::string& playerID, const std::string& command) override;
    Subscription observe(const std::string& playerID, std::function<void()> fn) override;
    std::optional<std::string> download(const std::string& url) override;

    static constexpr long kMaxArtworkBytes = 10L * 1024 * 1024;

private Q_SLOTS:
    void spotifyChanged();

private:
    ListenerList<> m_spotifyObservers;
};

} // namespace vanto
