#pragma once

#include <QImage>
#include <QString>
#include <QThreadPool>
#include <optional>

#include "Ports/Thumbnailer.h"

namespace vanto {

// Thumbnails on a small pool of worker threads: image files through Qt's image readers at the
// size asked for, other files from the freedesktop thumbnail cache when it holds a current one.
// Images whose header claims more pixels than can be decoded safely give none, so a hostile or
// broken file cannot hold a thread or the memory for long.
class ThumbnailerQt final : public Thumbnailer {
public:
    // Without a scale, the primary screen's (2 without a screen).
    explicit ThumbnailerQt(std::optional<double> scale = std::nullopt);
    ~ThumbnailerQt() override;

    bool available() const override { return true; }
    double backingScale() const override;
    void request(const std::string& path, int pixels, std::function<void(ImagePtr)> done) override;

    // The work of one request, on the calling thread.
    static QImage make(const QString& path, int pixels);
    // The cached thumbnail of the file, when the cache holds one made from its current version.
    static QImage fromCache(const QString& path, int pixels);
    // The most pixels decoded in full: JPEG files decode scaled down in the reader, others whole.
    static constexpr qint64 maxScaledPixels = 64'000'000;
    static constexpr qint64 maxWholePixels = 16'000'000;
    // Waits for every request given so far (tests and benchmarks).
    void waitForDone() { m_pool.waitForDone(); }

private:
    std::optional<double> m_scale;
    QThreadPool m_pool;
};

} // namespace vanto
