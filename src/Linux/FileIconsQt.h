#pragma once

#include <QHash>
#include <QStringList>

#include "Ports/FileIcons.h"

namespace vanto {

// File icons from the desktop's icon theme, by the file's type in the shared MIME database. Where
// the desktop names no theme, or its theme lacks an icon, Adwaita's stands in, so a bare machine
// still draws them. Main thread.
class FileIconsQt final : public FileIcons {
public:
    FileIconsQt();
    bool available() const override { return true; }
    ImagePtr icon(const std::string& path, int pixels) override;

    // The theme names tried for the file, the most specific first.
    static QStringList iconNames(const QString& path);

private:
    // Icons depend on the type only; each is drawn once per size.
    QHash<QString, ImagePtr> m_drawn;
};

} // namespace vanto
