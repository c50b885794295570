#pragma once

#include <QImage>
#include <QString>
#include <future>
#include <string>

namespace vanto {

// Encodes and writes the scenes' pictures one at a time on a worker thread, so a picture is being
// written while the next scene settles; each scene's line is printed once its file is written (or
// has failed), always in the order the scenes were handed in.
class PictureWriter {
public:
    ~PictureWriter() { finish(); }

    // Writes the image as a PNG to the path; "✓ <file name>" or "✗ <name>" follows.
    void write(QImage image, const QString& path, const std::string& name);
    // A scene that gave no image: "✗ <name>", after the lines of the scenes before it.
    void fail(const std::string& name);
    // Waits for the picture under way (and its line).
    void finish();

private:
    std::future<void> m_pending;
};

} // namespace vanto
