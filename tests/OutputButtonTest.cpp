/*
 * Checks the sound output menu and the button showing the current output, both fed by a real
 * VolumeMonitor over fake audio devices. The menu is built from the monitor's devices, and
 * choosing an entry writes the default device back through the monitor. The button's tooltip
 * follows a switch of the default device. Device names hold an ampersand or markup on purpose,
 * since menus and tooltips each read such characters in their own way. One test also paints two
 * buttons into an image and looks for the expected shades.
 */
#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <memory>

#include "App/MenuTracker.h"
#include "TestEnv.h"
#include "UI/Controls/Fonts.h"
#include "UI/Controls/OutputButton.h"
#include "fakes/FakeAudioDevices.h"
#include "fakes/FakeMainQueue.h"

using namespace vanto;
using namespace vanto::test;
using T = AudioDevices::Transport;

namespace {
// The members are built in this order because volume takes references to audio and queue. Device 2
// is made the default before start(), so it is the current output from the outset.
struct Rig {
    FakeMainQueue queue;
    FakeAudioDevices audio;
    VolumeMonitor volume{audio, queue};
    Rig() {
        Fonts::install();
        audio.add(1, {.name = "MacBook Pro Speakers", .transport = T::builtIn});
        audio.add(2, {.name = "Tom & Jerry's AirPods Pro", .transport = T::bluetooth});
        audio.add(3, {.name = "LG UltraFine", .transport = T::hdmi});
        audio.defaultId = 2;
        volume.start();
    }
};
// The text a tooltip shows, as Qt reads it (markup or not).
QString shownText(const QString& tip) {
    if (!Qt::mightBeRichText(tip)) return tip;
    // Reading the markup back to plain text undoes any escaping: a tip holding "Tom &amp; Jerry"
    // as markup comes out as "Tom & Jerry", so the tests compare what a user would see.
    QTextDocument doc;
    doc.setHtml(tip);
    return doc.toPlainText();
}
QStringList texts(QMenu* menu) {
    QStringList out;
    for (auto* a : menu->actions())
        out << a->text() + (a->isChecked() ? QStringLiteral(" *") : QString());
    return out;
}
} // namespace

TEST(OutputMenu, ListsTheOutputsWithTheCurrentOneCheckedAndChoosesOne) {
    Rig r;
    std::unique_ptr<QMenu> menu(OutputMenu::build(r.volume));
    // The order differs from the one the devices were added in (1, 2, 3 is listed as 1, 3, 2). The
    // ampersand is doubled because a single one in a QAction's text marks a shortcut letter and
    // would vanish.
    EXPECT_EQ(texts(menu.get()), (QStringList{"Play Sound Through", "MacBook Pro Speakers", "LG UltraFine",
                                              "Tom && Jerry's AirPods Pro *"}));
    EXPECT_FALSE(menu->actions()[0]->isEnabled());
    // Entry 0 is the disabled heading, so entry 2 is the second device listed, the LG UltraFine
    // with id 3.
    menu->actions()[2]->trigger();
    EXPECT_EQ(r.audio.defaultWrites, (std::vector<AudioDevices::DeviceId>{3}));
    EXPECT_EQ(r.volume.output->id, 3u);

    // Each opening lists the devices afresh.
    r.audio.add(4, {.name = "AirPlay Kitchen", .transport = T::airplay});
    std::unique_ptr<QMenu> again(OutputMenu::build(r.volume));
    EXPECT_EQ(again->actions().size(), 5);
    // The added device is listed ahead of it, which moves it from entry 2 to entry 3.
    EXPECT_TRUE(again->actions()[3]->isChecked()); // LG UltraFine, now current
}

TEST(OutputMenu, CountsAsAnOpenMenuWhileItIsUp) {
    Rig r;
    MenuTracker tracker;
    int depth = 0;
    tracker.onBegin = [&] { ++depth; };
    tracker.onEnd = [&] { --depth; };
    tracker.install();
    OutputMenu::show(r.volume);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    EXPECT_EQ(depth, 1);
    if (const char* keep = std::getenv("VANTO_KEEP_RENDERS"))
        menu->grab().save(QString::fromUtf8(keep) + "/output-menu.png");
    menu->close(); // closing deletes it
    QApplication::processEvents();
    // processEvents() alone can leave a deferred delete waiting when no event loop is running, so
    // it is delivered by hand. The menu pointer is dangling from here on.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST(OutputButton, ShowsTheCurrentOutputAndItsHelp) {
    Rig r;
    QWidget board;
    // Declared after board, so both buttons are destroyed before it; a parent still holding them
    // would try to delete objects that live on the stack.
    OutputButton withName(r.volume, true, &board), bare(r.volume, false, &board);
    EXPECT_EQ(shownText(withName.toolTip()), QStringLiteral("Choose where sound plays: Tom & Jerry's AirPods Pro"));
    EXPECT_GT(withName.sizeHint().width(), bare.sizeHint().width() + 60);
    r.audio.switchDefault(1);
    EXPECT_EQ(shownText(bare.toolTip()), QStringLiteral("Choose where sound plays: MacBook Pro Speakers"));
    // A name a remote device chose is shown as it is, never as markup.
    r.audio.add(5, {.name = "<b>Bold</b> <img src=x>", .transport = T::bluetooth});
    r.audio.switchDefault(5);
    EXPECT_EQ(shownText(bare.toolTip()), QStringLiteral("Choose where sound plays: <b>Bold</b> <img src=x>"));
    r.audio.switchDefault(1);

    // A look at both on the notch's black, the named one hovered.
    board.setAutoFillBackground(true);
    QPalette pal;
    pal.setColor(QPalette::Window, Qt::black);
    board.setPalette(pal);
    board.resize(260, 40);
    withName.resize(withName.sizeHint());
    withName.move(10, 12);
    bare.resize(bare.sizeHint());
    bare.move(210, 10);
    // A made-up enter event gives the hover state without moving the real pointer.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&withName, &enter);
    EXPECT_TRUE(withName.hovered());
    // Twice the board's size with a pixel ratio of 2: 520 by 80 pixels, painted in the board's own
    // 260 by 40 coordinates.
    QImage img(board.size() * 2, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2);
    img.fill(Qt::black);
    board.render(&img, {}, {}, QWidget::DrawChildren | QWidget::DrawWindowBackground);
    const std::string out = sandboxRoot() + "/output-button.png";
    ASSERT_TRUE(img.save(QString::fromStdString(out)));
    if (const char* keep = std::getenv("VANTO_KEEP_RENDERS"))
        img.save(QString::fromUtf8(keep) + "/output-button.png");
    // Something was drawn in white (hovered) and in the dim grey.
    bool white = false, dim = false;
    // The loops go over device pixels, not points. The backdrop is black, so a red value above 250
    // or between 130 and 160 must come from the buttons.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() > 250) white = true;
            if (c.red() > 130 && c.red() < 160) dim = true;
        }
    EXPECT_TRUE(white);
    EXPECT_TRUE(dim);
}
