#pragma once

#include <QUrl>
#include <functional>

#include "Ports/FileManager.h"

namespace vanto {

// The desktop's file manager through its org.freedesktop.FileManager1 service on the session bus.
// When the service cannot be reached (none is installed, or it fails or does not answer within
// a few seconds) the folder is opened through the desktop's default handler instead.
class FileManagerDBus final : public FileManager {
public:
    // `openFolder` opens a folder the fallback way; QDesktopServices unless a test hands in another.
    explicit FileManagerDBus(std::function<bool(const QUrl&)> openFolder = {});
    bool available() const override { return true; }
    void showItems(const std::vector<std::string>& fileURLs) override;
    void openHome() override;

    static constexpr int timeoutMs = 5000;

private:
    void call(const char* method, const QStringList& uris, const QUrl& fallback);
    std::function<bool(const QUrl&)> m_openFolder;
};

} // namespace vanto
