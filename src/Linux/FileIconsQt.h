#pragma once

#include <QHash>
#include <QImage>
#include <QStringList>
#include <QThreadPool>
#include <mutex>

#include "Linux/IconTheme.h"
#include "Ports/FileIcons.h"

namespace vanto {

// File icons from the desktop's icon theme, by the file's type in the shared MIME database, found
// and decoded on a worker thread of their own (never behind the thumbnails). Where the desktop
// names no theme, or its theme lacks an icon, Adwaita's stands in, so a bare machine still draws
// them.
class FileIconsQt final : public FileIcons {
public:
    // Reads nothing yet: the theme's indexes and the MIME database are first read on the worker,
    // for the first icon asked for (so the start of the program does not pay for them).
    FileIconsQt();
    ~FileIconsQt() override;

    bool available() const override { return true; }
    void request(const std::string& path, int pixels, std::function<void(ImagePtr)> done) override;

    // The work of one request, on the calling thread.
    QImage make(const QString& path, int pixels);
    // The theme names tried for the file, the most specific first.
    static QStringList iconNames(const QString& path);
    // Waits for every request given so far (tests, benchmarks and still renders).
    void waitForDone() { m_pool.waitForDone(); }

private:
    std::mutex m_lock; // the theme and the drawn icons, for make() called from outside the worker
    IconTheme m_theme;
    // Icons depend on the type only; each is drawn once per size.
    QHash<QString, QImage> m_drawn;
    QThreadPool m_pool;
};

} // namespace vanto
