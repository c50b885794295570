#include "UI/Snapshots/PictureWriter.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace vanto {

namespace {

void printLine(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    // Each line goes out as its picture is done, so whoever watches sees the progress as it happens.
    std::fflush(stdout);
}

bool encodeAndWrite(const QImage& image, const QString& path) {
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const bool ok = file.write(png) == png.size();
    file.close();
    return ok && file.error() == QFileDevice::NoError;
}

} // namespace

void PictureWriter::write(QImage image, const QString& path, const std::string& name) {
    finish();
    std::string done = "✓ " + QFileInfo(path).fileName().toStdString();
    std::string failed = "✗ " + name;
    // QImage is shared by value and safe to read on another thread; the line goes out as soon as
    // the file is written, and the next picture waits for it, so lines keep the scenes' order.
    m_pending = std::async(std::launch::async, [image = std::move(image), path, done = std::move(done),
                                                failed = std::move(failed)] {
        printLine(encodeAndWrite(image, path) ? done : failed);
    });
}

void PictureWriter::fail(const std::string& name) {
    finish();
    printLine("✗ " + name);
}

void PictureWriter::finish() {
    if (m_pending.valid()) m_pending.get();
}

} // namespace vanto
