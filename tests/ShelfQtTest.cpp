/*
 * Drives ShelfModel through the real Qt ports, so clipboard formats, image plugins and event
 * delivery are exercised instead of fakes. Data travels as QMimeData, either over the clipboard
 * into paste() or through DropProvidersQt into addFrom(), and is checked in the model's items and
 * on disk. A QGuiApplication must be running, since both the clipboard and the event loop depend
 * on it. The clipboard is shared by the whole process, so each paste is preceded by setting or
 * clearing its contents.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>
#include <QThread>
#include <QThreadPool>
#include <QUrl>
#include <filesystem>

#include "Core/UrlText.h"
#include "Linux/DropProvidersQt.h"
#include "Linux/PasteboardQt.h"
#include "Linux/PngConverterQt.h"
#include "Linux/QtMainQueue.h"
#include "Linux/SystemBeepQt.h"
#include "Model/Services/ShelfModel.h"
#include "ShelfTestSupport.h"
#include "TestEnv.h"
#include "fakes/UnavailableShelfDesktop.h"

using namespace vanto;
using test::contents;
using testing::ElementsAre;
namespace fs = std::filesystem;
using Type = ItemProvider::Type;

namespace {
// Saving to a buffer gives Qt no file name to take the format from, so it must be named. The check
// is an EXPECT because ASSERT cannot be used in a function that returns a value.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return out;
}

// Unequal sides would reveal swapped dimensions, the opaque colour should survive lossless formats
// exactly, and the text entry gives the metadata test something to lose.
QImage sample() {
    QImage image(8, 6, QImage::Format_ARGB32);
    image.fill(qRgba(200, 30, 40, 255));
    image.setText("Comment", "private note");
    return image;
}

// The clipboard takes ownership of the data: pass an object made with new and do not delete it.
void putOnClipboard(QMimeData* data) {
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

class ShelfQtTest : public testing::Test {
protected:
    // Several rounds, because handling one event may post another that a single pass could miss.
    void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // The folder need not exist before the first image is saved, and iterating over a missing one
    // would throw. The order of the result is unspecified.
    std::vector<std::string> droppedFiles() const {
        std::vector<std::string> out;
        if (fs::exists(dropped))
            for (const auto& e : fs::directory_iterator(dropped))
                out.push_back(e.path().string());
        return out;
    }

    QtMainQueue queue;
    PasteboardQt board;
    SystemBeepQt beep;
    PngConverterQt images;
    std::string root = test::makeTempDir("shelfqt");
    std::string shelfFile = root + "/Vanto/shelf.json";
    std::string dropped = root + "/Vanto/Dropped";
    test::UnavailableShelfDesktop desktop;
    ShelfModel model{{queue, board, beep, images, [] { return 0; }, shelfFile, desktop.desktop()}};
};
} // namespace

TEST_F(ShelfQtTest, PastesFromTheRealClipboard) {
    ASSERT_TRUE(board.available());
    const std::string file = root + "/files/a file.txt";
    test::writeFile(file, "x");

    auto* files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile(QString::fromStdString(file)), QUrl("https://example.org/")});
    putOnClipboard(files);
    // The web URL is filtered out and the space in the file name is percent-encoded. The paste
    // below therefore shelves the file alone.
    EXPECT_EQ(board.fileURLs(), std::vector<std::string>{"file://" + root + "/files/a%20file.txt"});
    EXPECT_TRUE(model.paste());

    auto* link = new QMimeData;
    link->setUrls({QUrl("https://example.org/a%20b")});
    link->setText("https://example.org/a%20b");
    putOnClipboard(link);
    EXPECT_TRUE(model.paste());

    QGuiApplication::clipboard()->setText("  plain words\n");
    EXPECT_TRUE(model.paste());

    // The newest paste is in front, so the list reads in reverse order of the three pastes.
    EXPECT_THAT(contents(model.items()), ElementsAre("plain words", "https://example.org/a%20b", file));
    EXPECT_EQ(ShelfStorage(shelfFile, 60).load(), model.items());

    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(model.paste());
    // Offscreen there is no bell to ring.
    EXPECT_EQ(beep.available(), QGuiApplication::platformName() != QLatin1String("offscreen"));
}

TEST_F(ShelfQtTest, PastedImagesBecomePngFiles) {
    auto* png = new QMimeData;
    png->setData("image/png", encoded(sample(), "PNG"));
    putOnClipboard(png);
    EXPECT_TRUE(model.paste());

    // Without the plugin the TIFF sample could not be encoded at all; stopping here names the
    // cause.
    ASSERT_TRUE(QImageWriter::supportedImageFormats().contains("tiff")) << "the TIFF plugin is missing";
    auto* tiff = new QMimeData;
    tiff->setData("image/tiff", encoded(sample(), "TIFF"));
    putOnClipboard(tiff);
    EXPECT_TRUE(model.paste());

    const auto files = droppedFiles();
    ASSERT_EQ(files.size(), 2u);
    for (const auto& f : files) {
        EXPECT_TRUE(fs::path(f).filename().string().starts_with("Image ")) << f;
        EXPECT_EQ(fs::path(f).extension(), ".png");
        // Naming the format makes Qt decode the content as PNG, so TIFF bytes under a .png name
        // would fail.
        QImage back(QString::fromStdString(f), "PNG");
        EXPECT_EQ(back.size(), QSize(8, 6)) << f;
        EXPECT_EQ(back.pixel(3, 3), qRgba(200, 30, 40, 255));
    }
    EXPECT_EQ(model.items().size(), 2u);
}

TEST_F(ShelfQtTest, ImageConversionDropsMetadataAndRefusesNonImages) {
    const QByteArray source = encoded(sample(), "PNG");
    auto png = images.png(Bytes(source.begin(), source.end()));
    ASSERT_TRUE(png);
    QImage back;
    ASSERT_TRUE(
        back.loadFromData(reinterpret_cast<const uchar*>(png->data()), static_cast<int>(png->size()), "PNG"));
    // The source carried a "Comment" entry, so an empty one here shows that conversion did not
    // copy the text across.
    EXPECT_TRUE(back.text("Comment").isEmpty());
    EXPECT_FALSE(images.png(Bytes{'n', 'o', 'p', 'e'}));
    EXPECT_FALSE(images.png({}));
}

TEST_F(ShelfQtTest, DropDataBecomesOneProviderPerThing) {
    const std::string file = root + "/files/dropped.txt";
    test::writeFile(file, "x");
    // These objects never go to the clipboard, which would take ownership, so they can live on the
    // stack.
    QMimeData urls;
    urls.setUrls({QUrl::fromLocalFile(QString::fromStdString(file)), QUrl("https://example.org/")});
    urls.setText("ignored beside the URLs");
    QMimeData text;
    text.setText("just words");
    QMimeData image;
    image.setImageData(sample());
    QMimeData empty;

    const auto fromUrls = DropProvidersQt::of(urls);
    // Two URLs and a text give two providers, not three: the text is left out when URLs are
    // present.
    ASSERT_EQ(fromUrls.size(), 2u);
    EXPECT_TRUE(fromUrls[0]->canLoad(Type::fileURL));
    EXPECT_FALSE(fromUrls[1]->canLoad(Type::fileURL));
    EXPECT_TRUE(fromUrls[1]->canLoad(Type::url));
    const auto fromText = DropProvidersQt::of(text);
    ASSERT_EQ(fromText.size(), 1u);
    EXPECT_TRUE(fromText[0]->canLoad(Type::string));
    const auto fromImage = DropProvidersQt::of(image);
    ASSERT_EQ(fromImage.size(), 1u);
    EXPECT_TRUE(fromImage[0]->canLoad(Type::image));
    EXPECT_TRUE(DropProvidersQt::of(empty).empty());

    ItemProviders all = fromUrls;
    all.insert(all.end(), fromText.begin(), fromText.end());
    all.insert(all.end(), fromImage.begin(), fromImage.end());
    EXPECT_TRUE(model.addFrom(all));
    // The image is converted on a background thread: wait for its result, not for a pool.
    QElapsedTimer waited;
    waited.start();
    // Each round delivers what the conversion thread has posted, then pauses briefly. The
    // five-second bound turns a lost result into a failed check instead of a hang.
    while (model.items().size() < 4 && waited.elapsed() < 5000) {
        settle();
        QThread::msleep(5);
    }
    // Gives a surplus item the chance to arrive before the count is checked.
    settle();
    ASSERT_EQ(model.items().size(), 4u);
    const auto shelved = contents(model.items());
    // Each finished load goes in front, so the first provider's file ends up last, and the image,
    // which finishes after the others, comes first.
    EXPECT_EQ(shelved[1], "just words");
    EXPECT_EQ(shelved[2], "https://example.org/");
    EXPECT_EQ(shelved[3], file);
    EXPECT_TRUE(shelved[0].starts_with(dropped + "/Image ")); // the image was converted off the main thread
}
