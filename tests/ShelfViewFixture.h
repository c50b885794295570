/*
 * Sets up a whole shelf page for a test and takes it down again. A test fills shelf and sets notch
 * or the fakes, calls build() to make the page in its panel, and after later changes calls
 * settle() so that the page catches up. render() also waits for the workers that fetch thumbnails
 * and icons. The helpers that make items write real files below root where the kind needs one.
 */
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "Core/FileBookmark.h"
#include "Linux/FileIconsQt.h"
#include "Linux/ThumbnailerQt.h"
#include "Model/Services/ShelfModel.h"
#include "NotchTestEnv.h"
#include "RenderTools.h"
#include "TestEnv.h"
#include "UI/Controls/Fonts.h"
#include "UI/Controls/Snapshot.h"
#include "UI/Shelf/ShelfView.h"
#include "fakes/FakeDragOut.h"
#include "fakes/FakeFileManager.h"
#include "fakes/FakePasteboard.h"
#include "fakes/FakePngConverter.h"
#include "fakes/FakeSharingService.h"
#include "fakes/FakeSystemBeep.h"
#include "fakes/FakeUrlOpener.h"

namespace vanto::test {

// A shelf page on the virtual clock: the shelf model with the real thumbnails and icons of this
// desktop and fakes for everything that would reach outside, files made in a throwaway folder,
// and the page inside a black panel as the open panel holds it.
struct ShelfViewFixture {
    // The order of the members matters. notch is made from env, and shelf is handed the queue, the
    // fakes and root, so all of these have to stand above it; destruction runs the other way and
    // takes shelf down before them.
    NotchTestEnv env;
    std::unique_ptr<NotchModel> notch = std::make_unique<NotchModel>(1, laptopGeometry(), *env.env);
    FakePasteboard board;
    FakeSystemBeep beep;
    FakePngConverter images;
    ThumbnailerQt thumbnailer{2.0};
    FileIconsQt icons;
    FakeFileManager files;
    FakeUrlOpener opener;
    FakeSharingService airDrop;
    FakeSharingService share;
    FakeDragOut drag;
    std::string root = makeTempDir("shelfview");
    ShelfModel shelf{ShelfModel::Ports{
        env.queue, board, beep, images, [] { return 0; }, root + "/Vanto/shelf.json",
        ShelfModel::Desktop{&thumbnailer, &icons, &files, &opener, &airDrop, &share, &drag, {}}}};
    std::unique_ptr<QWidget> panel;
    // Null until build(), then owned by panel as its child. It must not be used once panel is
    // reset.
    ShelfView* view = nullptr;

    ShelfViewFixture() {
        Fonts::install();
        // A test that wants to send something sets isAvailable itself, before build().
        airDrop.isAvailable = share.isAvailable = false; // as on this desktop
    }
    // The page goes first, while the model and the peek item are still there. snapshotPeek is
    // static and would otherwise carry over into the next test.
    ~ShelfViewFixture() {
        panel.reset();
        ShelfView::snapshotPeek.reset();
    }

    std::string path(const std::string& name) const { return root + "/" + name; }
    // The path need not exist: when no bookmark can be made, a single byte takes its place. That
    // is how sevenKinds() gets a file that has moved away.
    ShelfItem fileItem(const std::string& p) {
        return ShelfItem(Uuid::random(), ShelfItem::File{FileBookmark::make(p).value_or(Bytes{1}), p},
                         env.queue.now());
    }
    // Everything scales with the size: at 480 by 480 the orange shape runs from 48 to 432 and the
    // white disc from 144 to 336, with a transparent margin around them.
    ShelfItem image(const std::string& name, int w, int h) {
        QImage img(w, h, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(255, 94, 58));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(w * 0.1, h * 0.1, w * 0.8, h * 0.8), w * 0.2, h * 0.2);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(w * 0.3, h * 0.3, w * 0.4, h * 0.4));
        // The painter has to let go of the image before it is saved.
        p.end();
        img.save(QString::fromStdString(path(name)), "PNG");
        return fileItem(path(name));
    }
    ShelfItem file(const std::string& name, const std::string& contents) {
        // Written first, so that the bookmark is made from a file that exists.
        writeFile(path(name), contents);
        return fileItem(path(name));
    }
    ShelfItem folder(const std::string& name) {
        QDir().mkpath(QString::fromStdString(path(name)));
        return fileItem(path(name));
    }
    ShelfItem text(const std::string& t) {
        return ShelfItem(Uuid::random(), ShelfItem::Text{t}, env.queue.now());
    }
    ShelfItem link(const std::string& u) {
        return ShelfItem(Uuid::random(), ShelfItem::Link{u}, env.queue.now());
    }

    // Seven items of every kind, newest first.
    std::vector<ShelfItem> sevenKinds() {
        // Tests pick items by their place in this list, so a new kind belongs at the end. Each
        // call writes the files again and draws new ids; to name an item, take it from
        // shelf.items() and not from a second call.
        return {text("Groceries\nmilk, eggs, bread"),
                link("https://example.org/articles/notch"),
                file("Quarterly report.pdf", "%PDF-1.4\n%fake\n"),
                image("Logo final.png", 480, 480),
                folder("Projects"),
                fileItem(path("Moved away.key")),
                text("<b>not bold</b> & <i>not italic</i>")};
    }

    // Builds the page in a black panel of the open panel's page size, as a still image or live.
    ShelfView& build(bool still = true, int width = 700, int height = 160) {
        panel = std::make_unique<QWidget>();
        panel->setAutoFillBackground(true);
        QPalette pal = panel->palette();
        pal.setColor(QPalette::Window, Qt::black);
        pal.setColor(QPalette::WindowText, Qt::white);
        panel->setPalette(pal);
        auto* layout = new QVBoxLayout(panel.get());
        layout->setContentsMargins(18, 0, 18, 0);
        view = new ShelfView(*notch, shelf);
        layout->addWidget(view);
        // Set before the panel is first shown, so that the page never appears live.
        if (still) Snapshot::set(panel.get(), true);
        panel->resize(width, height);
        // Has to come before show(): the widgets then count as visible, which the tests ask about,
        // without a window on the screen.
        panel->setAttribute(Qt::WA_DontShowOnScreen);
        panel->show();
        settle();
        return *view;
    }
    void settle() {
        // Work from the queue can post events, and handling those can queue more work, so one
        // round may not be enough. Deferred deletes are asked for by type because no event loop is
        // running that would carry them out.
        for (int i = 0; i < 3; ++i) {
            env.queue.runUntilIdle();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // Renders, lets the thumbnails and icons asked for meanwhile arrive, and renders again.
    QImage render() {
        // This first image is thrown away; drawing it is what asks for the thumbnails and icons.
        renderAt2x(*panel);
        thumbnailer.waitForDone();
        icons.waitForDone();
        settle();
        return renderAt2x(*panel);
    }
};

} // namespace vanto::test
