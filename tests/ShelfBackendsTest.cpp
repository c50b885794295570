/*
 * Exercises the Qt classes behind the shelf directly: thumbnails, theme icons, the clipboard and
 * the data offered by a drag. The helpers at the top write real images and then patch bytes in
 * their headers, which gives files that claim huge sizes while staying tiny. Thumbnails are
 * checked through the direct make call and through worker requests; for workers, a test must call
 * waitForDone before it reads the results. The icon theme test builds small themes on disk and
 * looks names up in them.
 */
#include <QBuffer>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QThread>
#include <QUrl>
#include <atomic>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <utime.h>

#include "Linux/DragOutQt.h"
#include "Linux/FileIconsQt.h"
#include "Linux/IconTheme.h"
#include "Linux/PasteboardQt.h"
#include "Linux/ThumbnailerQt.h"
#include "TestEnv.h"

using namespace vanto;
using Kind = PasteboardObject::Kind;

namespace {

QString tempDir() {
    return QString::fromStdString(vanto::test::makeTempDir("backends"));
}

// The pixels vary across and down the picture, and the format is passed explicitly rather than
// taken from the file name.
QString savedImage(const QString& dir, const QString& name, QSize size, const char* format) {
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, qRgb(x * 255 / size.width(), y % 256, 90));
    const QString path = dir + "/" + name;
    EXPECT_TRUE(img.save(path, format));
    return path;
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// This returns void because ASSERT_TRUE can only be used in such a function. A failed open ends
// this helper, not the test that called it. The data reaches the disk when f is destroyed at the
// end.
void writeBytes(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The bitwise CRC-32 that PNG chunks use: start with all ones, work from the low bit up, and
// invert at the end.
quint32 crc32(const QByteArray& data) {
    quint32 c = 0xffffffffu;
    // Read as unsigned, because a negative char would set the upper bits of c when mixed in.
    for (unsigned char b : data) {
        c ^= b;
        // The subtraction gives all ones when the low bit is set and zero otherwise, so the
        // constant is mixed in only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// Highest byte first, as PNG stores its numbers: 30000, which is 0x7530, is written as 00 00 75
// 30. The four bytes must already exist in the array.
void putBE32(QByteArray& a, int at, quint32 v) {
    for (int i = 0; i < 4; ++i)
        a[at + i] = char((v >> (24 - 8 * i)) & 0xff);
}

// A real PNG whose header is rewritten to claim width × height (with a correct checksum).
QString pngClaiming(const QString& dir, quint32 w, quint32 h) {
    QByteArray png = bytesOf(savedImage(dir, "small.png", QSize(8, 8), "PNG"));
    // The signature takes 8 bytes, then the first chunk's length and type take 4 each, so the
    // width starts at 16 and the height at 20.
    putBE32(png, 16, w);
    putBE32(png, 20, h);
    // The checksum covers the 4 type bytes and 13 data bytes, 17 from offset 12, and is stored
    // right after them at 29. It has to be computed after the new size is in place, or a decoder
    // would reject the file for its checksum and never look at the size.
    putBE32(png, 29, crc32(png.mid(12, 17)));
    const QString path = dir + "/huge.png";
    writeBytes(path, png);
    return path;
}

// A real JPEG whose frame header is rewritten to claim width × height.
QString jpegClaiming(const QString& dir, quint16 w, quint16 h) {
    QByteArray jpg = bytesOf(savedImage(dir, "small.jpg", QSize(16, 16), "JPEG"));
    // Finds the baseline frame marker. Two length bytes and one precision byte follow it, so the
    // height is at 5 and 6 and the width, after it, at 7 and 8.
    const int sof = int(jpg.indexOf(QByteArray("\xff\xc0", 2)));
    EXPECT_GT(sof, 0);
    jpg[sof + 5] = char(h >> 8);
    jpg[sof + 6] = char(h & 0xff);
    jpg[sof + 7] = char(w >> 8);
    jpg[sof + 8] = char(w & 0xff);
    const QString path = dir + "/huge.jpg";
    writeBytes(path, jpg);
    return path;
}

// Linux reports this in KiB, and it is a high-water mark that never falls. A difference of two
// readings therefore shows only growth beyond the earlier peak.
long peakKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

} // namespace

TEST(ThumbnailerQt, ImagesAreScaledToFitTheSizeAskedFor) {
    const QString dir = tempDir();
    struct Case {
        QSize size;
        const char* format;
        const char* name;
        QSize expected;
    };
    // The longer side becomes 112 and the other follows: 600 × 112 / 800 = 84 and 300 × 112 / 1200
    // = 28.
    const Case cases[] = {
        {{800, 600}, "PNG", "wide.png", {112, 84}},
        {{300, 1200}, "JPEG", "tall.jpg", {28, 112}},
        {{40, 30}, "PNG", "small.png", {40, 30}}, // never enlarged
    };
    for (const auto& c : cases) {
        const QImage img = ThumbnailerQt::make(savedImage(dir, c.name, c.size, c.format), 112);
        EXPECT_EQ(img.size(), c.expected) << c.name;
    }
}

TEST(ThumbnailerQt, BrokenAndHugeImagesGiveNoneQuicklyAndWithinMemory) {
    const QString dir = tempDir();
    // A correct signature followed by junk, so the file looks like a PNG at first and fails only
    // further in.
    writeBytes(dir + "/corrupt.png", QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(4000, '\x5a'));
    writeBytes(dir + "/corrupt.jpg", QByteArray("\xff\xd8\xff\xe0", 4) + QByteArray(4000, '\x11'));
    // At 4 bytes a pixel, 30000 × 30000 would need about 3.6 GB, far over the limit checked below.
    const QString cases[] = {dir + "/corrupt.png", dir + "/corrupt.jpg", pngClaiming(dir, 30000, 30000),
                             jpegClaiming(dir, 30000, 30000)};
    // Taken after the test files are made, so the memory spent on creating them is not counted.
    const long before = peakKiB();
    for (const QString& path : cases) {
        QElapsedTimer t;
        t.start();
        EXPECT_TRUE(ThumbnailerQt::make(path, 112).isNull()) << path.toStdString();
        EXPECT_LT(t.elapsed(), 1000) << path.toStdString();
    }
    EXPECT_LT(peakKiB() - before, 100 * 1024);
}

TEST(ThumbnailerQt, OtherFilesComeFromTheThumbnailCacheWhileItIsCurrent) {
    const QString dir = tempDir();
    const QString pdf = dir + "/report.pdf";
    // The content is no real PDF, so a picture for it can only come from the cache.
    writeBytes(pdf, "%PDF-1.4 not really");
    // The cache names an entry after the MD5 of the file's encoded URI, so the URI here must match
    // the thumbnailer's byte for byte.
    const QByteArray uri = QUrl::fromLocalFile(pdf).toEncoded();
    const QString cached = QDir::homePath() + "/.cache/thumbnails/normal/" +
                           QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex() + ".png";
    ::setenv("XDG_CACHE_HOME", (QDir::homePath() + "/.cache").toUtf8().constData(), 1);
    QDir().mkpath(QFileInfo(cached).absolutePath());
    QImage thumb(128, 96, QImage::Format_ARGB32);
    thumb.fill(Qt::red);
    // The entry also records which file it was made from and that file's modification time in
    // seconds; the time is what the second half of the test makes stale.
    thumb.setText("Thumb::URI", QString::fromLatin1(uri));
    thumb.setText("Thumb::MTime", QString::number(QFileInfo(pdf).lastModified().toSecsSinceEpoch()));
    ASSERT_TRUE(thumb.save(cached, "PNG"));

    // The cached 128 × 96 picture is scaled like any other: 96 × 112 / 128 = 84.
    EXPECT_EQ(ThumbnailerQt::make(pdf, 112).size(), QSize(112, 84));
    // Once the file changes, the cached picture is of an older version.
    const utimbuf later{0, QFileInfo(pdf).lastModified().toSecsSinceEpoch() + 60};
    // Moves the file's time 60 seconds ahead while the cache entry keeps the old one.
    ASSERT_EQ(::utime(pdf.toUtf8().constData(), &later), 0);
    EXPECT_TRUE(ThumbnailerQt::make(pdf, 112).isNull());
}

TEST(ThumbnailerQt, RequestsAnswerFromTheWorkers) {
    const QString dir = tempDir();
    ThumbnailerQt thumbnailer(2.0);
    EXPECT_EQ(thumbnailer.backingScale(), 2.0);
    // Atomic because the callbacks run on worker threads and may overlap.
    std::atomic<int> got{0}, none{0};
    // The size passed here is already in pixels: asking for 56 gives a width of 56, not 112,
    // although the backing scale is 2.
    thumbnailer.request(savedImage(dir, "a.png", {64, 64}, "PNG").toStdString(), 56,
                        [&](ImagePtr img) { (img && img->pixelWidth() == 56 ? got : none)++; });
    thumbnailer.request((dir + "/missing.png").toStdString(), 56,
                        [&](ImagePtr img) { (img ? got : none)++; });
    // The callbacks refer to local variables, so the test must wait for them before it reads the
    // counters or returns.
    thumbnailer.waitForDone();
    EXPECT_EQ(got, 1);
    EXPECT_EQ(none, 1);
}

TEST(FileIconsQt, EveryKindOfFileGetsAnIconFromTheTheme) {
    const QString dir = tempDir();
    writeBytes(dir + "/report.pdf", "%PDF-1.4");
    FileIconsQt icons;
    const QStringList paths{dir, dir + "/report.pdf", savedImage(dir, "a.png", {8, 8}, "PNG"),
                            dir + "/gone.txt"};
    // Sized up front so that each worker writes its own slot and the vector never grows while they
    // run.
    std::vector<ImagePtr> got(paths.size());
    std::atomic<int> answers = 0;
    for (qsizetype i = 0; i < paths.size(); ++i)
        icons.request(paths[i].toStdString(), 104, [&, i](ImagePtr img) {
            EXPECT_NE(QThread::currentThread(), QCoreApplication::instance()->thread())
                << "drawn off the main thread";
            got[i] = std::move(img);
            ++answers;
        });
    icons.waitForDone();
    EXPECT_EQ(answers, paths.size());
    for (qsizetype i = 0; i < paths.size(); ++i) {
        ASSERT_NE(got[i], nullptr) << paths[i].toStdString();
        EXPECT_EQ(got[i]->pixelWidth(), 104);
        ASSERT_TRUE(got[i]->pixels().has_value());
    }
    EXPECT_EQ(FileIconsQt::iconNames(dir).front(), "folder");
}

// Two themes under two roots: "Child" inherits "Parent"; hicolor is searched last though no one names it.
TEST(IconTheme, TakesTheSmallestSizeThatCoversThenTheLargestAndWalksTheParents) {
    const QString a = tempDir(), b = tempDir();
    // Writes one theme: an index.theme with a section for each directory, plus the directories
    // themselves.
    auto theme = [](const QString& root, const QString& name, const QString& inherits,
                    const QList<std::pair<QString, QString>>& dirs) {
        QString index = "[Icon Theme]\nName=" + name + "\nInherits=" + inherits + "\nDirectories=";
        QStringList names;
        for (const auto& d : dirs)
            names << d.first;
        index += names.join(',') + "\n";
        for (const auto& d : dirs) {
            index += "\n[" + d.first + "]\n" + d.second + "\n";
            QDir().mkpath(root + "/" + name + "/" + d.first);
        }
        writeBytes(root + "/" + name + "/index.theme", index.toUtf8());
    };
    auto icon = [](const QString& file) {
        QDir().mkpath(QFileInfo(file).path());
        writeBytes(file, "x");
    };
    theme(a, "Child", "Parent",
          {{"16x16/mimetypes", "Size=16"},
           {"48x48/mimetypes", "Size=48"},
           {"32x32@2/mimetypes", "Size=32\nScale=2"},
           {"512x512/mimetypes", "Size=512\nType=Scalable\nMinSize=56\nMaxSize=512"},
           {"scalable/mimetypes", "Size=64\nType=Scalable\nMinSize=8\nMaxSize=512"}});
    theme(b, "Parent", "", {{"96x96/mimetypes", "Size=96"}});
    theme(b, "hicolor", "", {{"48x48/apps", "Size=48"}});
    // The same name is placed in four directories, so the size asked for alone decides between
    // them.
    for (const char* size : {"16x16", "48x48", "32x32@2", "512x512"})
        icon(a + "/Child/" + QString(size) + "/mimetypes/image-x-generic.png");
    icon(a + "/Child/16x16/mimetypes/only-small.png");
    icon(a + "/Child/48x48/mimetypes/only-small.png");
    icon(a + "/Child/scalable/mimetypes/drawn.svg");
    icon(a + "/Child/16x16/mimetypes/drawn.png");
    icon(b + "/Parent/96x96/mimetypes/from-parent.png");
    icon(b + "/hicolor/48x48/apps/from-hicolor.png");

    IconTheme themes({a, b}, {"Child"});
    // For image-x-generic, 40 takes 48 as the smallest that covers it, 60 takes 32 at scale 2,
    // which is 64 pixels and smaller than 512, and 104 is left with the 512 one. Nothing covers
    // 104 for only-small, so its largest, 48, is used. For drawn, 12 is covered by the 16-pixel
    // file before the scalable one.
    const struct {
        QStringList names;
        int pixels;
        QString want;
    } rows[] = {
        {{"image-x-generic"}, 16, a + "/Child/16x16/mimetypes/image-x-generic.png"},
        {{"image-x-generic"}, 40, a + "/Child/48x48/mimetypes/image-x-generic.png"},
        {{"image-x-generic"}, 60, a + "/Child/32x32@2/mimetypes/image-x-generic.png"},
        {{"image-x-generic"}, 104, a + "/Child/512x512/mimetypes/image-x-generic.png"},
        {{"only-small"}, 104, a + "/Child/48x48/mimetypes/only-small.png"},
        {{"drawn"}, 104, a + "/Child/scalable/mimetypes/drawn.svg"},
        {{"drawn"}, 12, a + "/Child/16x16/mimetypes/drawn.png"},
        {{"from-parent"}, 104, b + "/Parent/96x96/mimetypes/from-parent.png"},
        {{"from-hicolor"}, 104, b + "/hicolor/48x48/apps/from-hicolor.png"},
        // The first name any theme has wins over a later name of the first theme.
        {{"missing", "from-parent", "image-x-generic"}, 104, b + "/Parent/96x96/mimetypes/from-parent.png"},
        {{"missing"}, 104, QString()},
    };
    for (const auto& row : rows)
        EXPECT_EQ(themes.find(row.names, row.pixels), row.want)
            << row.names.join(',').toStdString() << " @" << row.pixels;
}

TEST(PasteboardQt, WritesURLsAndTextAsFileManagersReadThem) {
    const std::vector<PasteboardObject> objects = {{Kind::fileURL, "file:///tmp/a%20b.pdf"},
                                                   {Kind::url, "https://example.org/x"},
                                                   {Kind::text, "one"},
                                                   {Kind::text, "two"}};
    // mimeData hands back a plain pointer, which the test takes over and frees.
    std::unique_ptr<QMimeData> data(PasteboardQt::mimeData(objects));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->urls(), (QList<QUrl>{QUrl("file:///tmp/a%20b.pdf"), QUrl("https://example.org/x")}));
    // With texts present, the text form holds just those, joined by a line break, and no URLs.
    EXPECT_EQ(data->text(), "one\ntwo");
    // The file managers' own format starts with the word copy and lists the file; the web link is
    // left out.
    EXPECT_EQ(data->data("x-special/gnome-copied-files"), "copy\nfile:///tmp/a%20b.pdf");
    std::unique_ptr<QMimeData> urlsOnly(PasteboardQt::mimeData({{Kind::fileURL, "file:///tmp/a%20b.pdf"}}));
    // Without a text object, a file is offered as its decoded path, so %20 turns back into a
    // space.
    EXPECT_EQ(urlsOnly->text(), "/tmp/a b.pdf");
    EXPECT_EQ(PasteboardQt::mimeData({}), nullptr);

    PasteboardQt board;
    board.write({{Kind::text, "<b>plain</b>"}});
    EXPECT_EQ(board.string(), "<b>plain</b>");
    // Writing an empty list clears the clipboard: reading it then gives no string rather than an
    // empty one.
    board.write({});
    EXPECT_EQ(board.string(), std::nullopt);
}

TEST(DragOutQt, APayloadOffersItsTextFileOrLink) {
    std::unique_ptr<QMimeData> text(DragOutQt::mimeData({DragPayload::Kind::text, "hello", ""}));
    EXPECT_EQ(text->text(), "hello");
    EXPECT_FALSE(text->hasUrls());
    std::unique_ptr<QMimeData> file(
        DragOutQt::mimeData({DragPayload::Kind::file, "file:///tmp/a.pdf", "a.pdf"}));
    EXPECT_EQ(file->urls(), QList<QUrl>{QUrl("file:///tmp/a.pdf")});
    std::unique_ptr<QMimeData> link(DragOutQt::mimeData({DragPayload::Kind::url, "https://example.org", ""}));
    EXPECT_EQ(link->urls(), QList<QUrl>{QUrl("https://example.org")});
    // A link is offered both as a URL and as text, so it can also be dropped into a text field.
    EXPECT_EQ(link->text(), "https://example.org");
    EXPECT_EQ(DragOutQt::mimeData({}), nullptr);
}
