#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAnimationDriver>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMimeData>
#include <QPaintEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "NotchRender.h"
#include "UI/Controls/Artwork.h"
#include "UI/Controls/Card.h"
#include "UI/Controls/Hover.h"
#include "UI/Controls/IconButton.h"
#include "UI/Controls/LineText.h"
#include "UI/Controls/MusicBars.h"
#include "UI/Controls/Paint.h"
#include "UI/Controls/Palette.h"
#include "UI/Controls/PillButton.h"
#include "UI/Controls/Snapshot.h"
#include "UI/Controls/Spring.h"
#include "UI/Controls/VScroll.h"
#include "UI/Controls/WindowBlit.h"
#include "UI/Notch/BannerView.h"
#include "UI/Notch/HomeView.h"
#include "UI/Notch/NotchRootView.h"
#include "UI/Notch/OpenView.h"

using namespace vanto;
using namespace vanto::test;

namespace {
QAbstractButton* button(QWidget* root, const QString& text) {
    for (auto* b : root->findChildren<QAbstractButton*>())
        if (b->text() == text && b->isVisibleTo(root)) return b; // a replaced row is hidden until it goes
    return nullptr;
}

void waitFor(const std::function<bool()>& done, int ms = 1000) {
    spinUntil(done, ms);
}
} // namespace

TEST(Controls, PillButtonStyles) {
    EXPECT_EQ(PillButton::fillColor(Color::white()), Paint::white(0.14));
    EXPECT_EQ(PillButton::textColor(Color::white()), QColor(Qt::white));
    QColor green = Paint::qcolor(Palette::systemGreen());
    green.setAlphaF(0.85f);
    EXPECT_EQ(PillButton::fillColor(Palette::systemGreen()), green);
    EXPECT_EQ(PillButton::textColor(Palette::systemGreen()), QColor(Qt::black));
    // The symbol adds its width and the gap; the margins stay.
    PillButton plain("Join", std::nullopt, Palette::systemGreen(), {});
    PillButton withSymbol("Join", std::string("timer"), Palette::systemGreen(), {});
    EXPECT_NEAR(withSymbol.sizeHint().width() - plain.sizeHint().width(), 14.5, 0.5);
    int clicks = 0;
    PillButton b("Go", std::nullopt, Color::white(), [&] { ++clicks; });
    b.click();
    EXPECT_EQ(clicks, 1);
}

// Animations that move only when the test says, on a clock of its own.
class SteppedAnimations : public QAnimationDriver {
public:
    SteppedAnimations() { install(); }
    ~SteppedAnimations() override { uninstall(); }
    void step(qint64 ms) {
        QCoreApplication::processEvents(); // a started animation joins the timer from the event loop
        m_now += ms;
        advance();
    }
    qint64 elapsed() const override { return m_now; }

private:
    qint64 m_now = 0;
};

TEST(Controls, HoverFollowsThePointerEasesWhereAskedAndStaysOffInStills) {
    SteppedAnimations clock;
    QWidget plain, eased, still;
    Hover now(plain), slow(eased, 120), never(still);
    std::vector<bool> heard;
    now.changed = [&](bool on) { heard.push_back(on); };
    const auto send = [](QWidget& w, QEvent::Type type) {
        if (type == QEvent::Enter) {
            QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
            QApplication::sendEvent(&w, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(&w, &leave);
        }
    };

    send(plain, QEvent::Enter);
    send(plain, QEvent::Enter);
    EXPECT_TRUE(now.on());
    EXPECT_EQ(now.amount(), 1);
    send(plain, QEvent::Leave);
    EXPECT_FALSE(now.on());
    EXPECT_EQ(now.amount(), 0);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));

    send(eased, QEvent::Enter);
    EXPECT_TRUE(slow.on());
    clock.step(0); // the ease starts counting here
    clock.step(60);
    EXPECT_GT(slow.amount(), 0.5);
    EXPECT_LT(slow.amount(), 1);
    clock.step(100);
    EXPECT_EQ(slow.amount(), 1);
    send(eased, QEvent::Leave);
    clock.step(200);
    EXPECT_EQ(slow.amount(), 0);

    Snapshot::set(&still, true);
    send(still, QEvent::Enter);
    EXPECT_FALSE(never.on());
}

TEST(Controls, IconButtonAndCardAndScroller) {
    IconButton icon("gearshape.fill", 12, "Open settings", {});
    EXPECT_EQ(icon.size(), QSize(28, 28));
    EXPECT_EQ(icon.toolTip(), "Open settings");
    EXPECT_EQ(icon.accessibleName(), "Open settings");
    EXPECT_FALSE(icon.hovered());

    auto* label = new QWidget;
    label->setFixedSize(40, 20);
    Card card(label);
    card.resize(200, 150);
    card.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(label->pos(), QPoint(12, 12));

    // A tall content scrolls live and is cut off at the bottom in a snapshot.
    QWidget root;
    auto* tall = new QWidget;
    tall->setMinimumHeight(400);
    auto* scroll = new VScroll(tall, &root);
    scroll->setGeometry(0, 0, 100, 100);
    EXPECT_FALSE(Snapshot::isSet(scroll));
    Snapshot::set(&root, true);
    EXPECT_TRUE(Snapshot::isSet(tall));
    root.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(tall->y(), 0);
    EXPECT_EQ(scroll->viewport()->height(), 100);
}

TEST(Spring, SettlesOnItsTargetWithSmallOvershoot) {
    Spring s(0);
    s.setTarget(100);
    double peak = 0, t = 0;
    while (!s.settled() && t < 3) {
        s.step(1.0 / 60);
        t += 1.0 / 60;
        peak = std::max(peak, s.value());
    }
    EXPECT_TRUE(s.settled());
    EXPECT_DOUBLE_EQ(s.value(), 100);
    // A damping fraction of 0.82 overshoots by about 1 %, and settles within a second.
    EXPECT_GT(peak, 100);
    EXPECT_LT(peak, 103);
    EXPECT_LT(t, 1.0);

    Spring eased(0);
    eased.setCurve({0.4, 0.82, 0.16});
    eased.setTarget(10);
    for (int i = 0; i < 10; ++i)
        eased.step(0.02);
    EXPECT_TRUE(eased.settled());
    EXPECT_DOUBLE_EQ(eased.value(), 10);
    Spring jump(0);
    jump.setTarget(5, true);
    EXPECT_TRUE(jump.settled());
    EXPECT_EQ(jump.value(), 5);
}

TEST(Banner, ButtonsActAndDismiss) {
    NotchScene s;
    TaskItem task;
    task.id = "t7";
    task.title = "Water the plants";
    std::vector<std::string> calls;
    s.ctx.actions.snooze = [&](const TaskItem& t, int m) {
        calls.push_back("snooze " + t.id + " " + std::to_string(m));
        return std::optional<std::string>();
    };
    std::optional<std::string> refusal;
    s.ctx.actions.complete = [&](const TaskItem& t) {
        calls.push_back("done " + t.id);
        return refusal;
    };
    s.ctx.actions.openHome = [&] { calls.push_back("home"); };
    s.env.moment = Moment(Moment::Task{task});
    s.settle();
    auto* banner = qobject_cast<BannerView*>(s.root->content());
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(button(banner, "Snooze"), nullptr);
    EXPECT_EQ(button(banner, "Snooze")->toolTip(), "Remind me again in 10 minutes");
    button(banner, "Snooze")->click();
    EXPECT_EQ(calls, (std::vector<std::string>{"snooze t7 10"}));
    EXPECT_EQ(s.env.dismissals, 1);
    EXPECT_FALSE(s.env.moment().has_value());
    s.settle();
    EXPECT_EQ(s.root->content(), nullptr);

    // A tap beside the buttons opens the panel on Home and leaves the moment to the opening.
    s.env.moment = Moment(Moment::Task{task});
    s.settle();
    banner = qobject_cast<BannerView*>(s.root->content());
    QMouseEvent press(QEvent::MouseButtonRelease, QPointF(30, 60), QPointF(30, 60), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(banner, &press);
    EXPECT_EQ(calls.back(), "home");
    EXPECT_EQ(s.env.dismissals, 1);

    // Done that the store refused does not look done: the banner stays and says why.
    refusal = "its file can't be changed";
    button(banner, "Done")->click();
    EXPECT_EQ(calls.back(), "done t7");
    EXPECT_EQ(s.env.dismissals, 1);
    ASSERT_TRUE(s.env.moment().has_value());
    s.settle();
    ASSERT_EQ(s.root->content(), banner);
    bool said = false;
    for (auto* line : banner->findChildren<LineText*>())
        if (line->isVisibleTo(banner) && line->text() == "Not done: " + QString::fromStdString(*refusal))
            said = true;
    EXPECT_TRUE(said);
    saveRender(s.render(), "banner-task-not-done");
    refusal.reset();
    button(banner, "Done")->click();
    EXPECT_EQ(s.env.dismissals, 2);
}

TEST(RootView, FadesContentInUnlessStill) {
    NotchScene s;
    Snapshot::set(s.root.get(), false);
    s.env.moment = Moment(Moment::Volume{0.5, false});
    s.env.queue.runUntilIdle();
    ASSERT_NE(s.root->content(), nullptr);
    auto* fx = qobject_cast<QGraphicsOpacityEffect*>(s.root->content()->parentWidget()->graphicsEffect());
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->opacity(), 0);
    // The shape springs toward its new size rather than jumping.
    EXPECT_LT(s.root->contentRect().width(), 333);
    waitFor([&] {
        return s.root->contentRect().width() == 333 && !s.root->content()->parentWidget()->graphicsEffect();
    });
    EXPECT_EQ(s.root->contentRect().width(), 333);
    EXPECT_EQ(s.root->content()->parentWidget()->graphicsEffect(), nullptr);

    // A new level updates the display in place.
    QWidget* hud = s.root->content();
    s.env.moment = Moment(Moment::Volume{0.7, false});
    s.env.queue.runUntilIdle();
    EXPECT_EQ(s.root->content(), hud);
}

struct HomeFixture : ::testing::Test {
    NotchScene s;
    HomeView* home() { return s.root->findChild<HomeView*>(); }
    void open(std::vector<HomeWidget> row) {
        Snapshot::set(s.root.get(), false);
        s.env.prefs->widgets = row;
        s.model->open(NotchTab::home);
        s.settle();
    }
};

TEST_F(HomeFixture, ArrowsPageOneCardAtATime) {
    open(Prefs::defaultWidgets());
    ASSERT_NE(home(), nullptr);
    EXPECT_DOUBLE_EQ(home()->pageWidth(), 744);
    EXPECT_TRUE(home()->isOverflowing());
    EXPECT_FALSE(home()->leadingArrow()->isVisible());
    ASSERT_TRUE(home()->trailingArrow()->isVisible());
    EXPECT_EQ(home()->trailingArrow()->toolTip(), "More widgets");
    home()->trailingArrow()->click();
    EXPECT_EQ(home()->first(), Prefs::defaultWidgets()[1]);
    EXPECT_TRUE(home()->leadingArrow()->isVisible());
    waitFor([&] { return home()->offset() == 300; });
    EXPECT_DOUBLE_EQ(home()->offset(), 300);
    home()->leadingArrow()->click();
    EXPECT_EQ(home()->first(), Prefs::defaultWidgets()[0]);
}

TEST_F(HomeFixture, FittingRowHasNoArrowsAndCardsTakeTheirWidths) {
    open({HomeWidget::media, HomeWidget::calendar});
    EXPECT_DOUBLE_EQ(home()->pageWidth(), 536);
    EXPECT_FALSE(home()->isOverflowing());
    EXPECT_FALSE(home()->leadingArrow()->isVisible());
    EXPECT_FALSE(home()->trailingArrow()->isVisible());
    const auto cards = home()->cards();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0]->size(), QSize(290, 150));
    EXPECT_EQ(cards[1]->size(), QSize(236, 150));
    EXPECT_EQ(cards[1]->mapTo(home(), QPoint()).x() - cards[0]->mapTo(home(), QPoint()).x(), 300);
    EXPECT_EQ(home()->grips()[0]->toolTip(), "Drag to move Now Playing. Right-click to change its size.");
}

TEST_F(HomeFixture, DraggingReordersAndEndsWhenTheButtonIsUp) {
    open({HomeWidget::media, HomeWidget::calendar, HomeWidget::tasks});
    s.model->draggingWidget = HomeWidget::media;
    // The dragged card is drawn at 45 %.
    auto* fx = qobject_cast<QGraphicsOpacityEffect*>(home()->cards()[0]->graphicsEffect());
    ASSERT_NE(fx, nullptr);
    EXPECT_DOUBLE_EQ(fx->opacity(), 0.45);
    WidgetDrop{HomeWidget::tasks, *s.model, *s.env.prefs}.dropEntered();
    EXPECT_EQ(s.env.prefs->widgets(),
              (std::vector<HomeWidget>{HomeWidget::calendar, HomeWidget::tasks, HomeWidget::media}));
    const WidgetDrop onTasks{HomeWidget::tasks, *s.model, *s.env.prefs};
    EXPECT_TRUE(onTasks.validateDrop());
    // The watch sees no button held and clears the drag within a tick.
    WidgetDrop::watchForEnd(*s.model, s.root.get());
    waitFor([&] { return !s.model->draggingWidget(); }, 500);
    EXPECT_FALSE(s.model->draggingWidget());
    EXPECT_FALSE(onTasks.validateDrop());
    EXPECT_EQ(home()->cards()[2]->graphicsEffect(), nullptr);
}

TEST_F(HomeFixture, WidgetMenuSizesHidesAndOpensSettings) {
    open({HomeWidget::ai, HomeWidget::media, HomeWidget::ai});
    std::vector<std::optional<std::string>> pages;
    s.ctx.actions.showSettings = [&](std::optional<std::string> p) { pages.push_back(p); };
    WidgetMenu menu(HomeWidget::ai, *s.env.prefs, &s.ctx);
    QStringList texts;
    for (QAction* a : menu.actions())
        texts << (a->isSeparator() && a->text().isEmpty() ? "-" : a->text());
    EXPECT_EQ(texts, (QStringList{"Size", "Small", "Medium", "Large", "-", "Hide AI Limits",
                                  "Widget Settings\u2026"}));
    EXPECT_TRUE(menu.actions()[2]->isChecked());
    menu.actions()[3]->trigger();
    EXPECT_EQ(s.env.prefs->size(HomeWidget::ai), WidgetSize::large);
    menu.actions()[6]->trigger();
    EXPECT_EQ(pages, (std::vector<std::optional<std::string>>{std::string("ai")}));
    menu.actions()[5]->trigger();
    EXPECT_EQ(s.env.prefs->widgets(), (std::vector<HomeWidget>{HomeWidget::media}));
    WidgetMenu other(HomeWidget::media, *s.env.prefs, &s.ctx);
    other.actions()[6]->trigger();
    EXPECT_EQ(pages.back(), std::string("home"));
}

TEST_F(HomeFixture, TheGearIsAsLargeAsATwelvePointGear) {
    open({HomeWidget::media});
    auto* gear = s.root->findChild<SettingsMenu*>();
    ASSERT_NE(gear, nullptr);
    const QImage img = renderAt2x(*gear);
    int top = img.height(), bottom = -1, left = img.width(), right = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 128) {
                top = std::min(top, y), bottom = std::max(bottom, y);
                left = std::min(left, x), right = std::max(right, x);
            }
    // In points, at scale 2.
    EXPECT_NEAR((bottom - top + 1) / 2.0, 12, 1);
    EXPECT_NEAR((right - left + 1) / 2.0, 12, 1);
}

TEST_F(HomeFixture, APanelMenuClosesWhenItsPanelGoesWhileItIsUp) {
    struct Opener {
        const char* name;
        std::function<void(HomeFixture&)> open;
    };
    const Opener openers[] = {
        {"gear", [](HomeFixture& f) { f.s.root->findChild<SettingsMenu*>()->click(); }},
        {"card menu",
         [](HomeFixture& f) {
             QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(40, 40));
             QCoreApplication::sendEvent(f.home()->grips()[0], &e);
         }},
    };
    struct Going {
        const char* name;
        std::function<void(HomeFixture&)> go;
    };
    const Going goings[] = {
        {"closed",
         [](HomeFixture& f) {
             f.s.model->close();
             f.s.settle();
         }},
        {"rebuilt", [](HomeFixture& f) { f.s.root = std::make_unique<NotchRootView>(*f.s.model, &f.s.ctx); }},
    };
    for (const auto& opener : openers)
        for (const auto& going : goings) {
            SCOPED_TRACE(std::string(opener.name) + ", panel " + going.name);
            open({HomeWidget::media});
            // As vanto://close or a desktop switch does, while the menu is up.
            QTimer::singleShot(0, [&] { going.go(*this); });
            opener.open(*this);
            EXPECT_NE(QApplication::activePopupWidget(), nullptr) << "opened without waiting";
            EXPECT_TRUE(spinUntil([] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return QApplication::activePopupWidget() == nullptr;
            })) << "the menu stays up without its panel";
        }
}

TEST_F(HomeFixture, DropsSwitchToTheShelf) {
    open(Prefs::defaultWidgets());
    auto* panel = s.root->findChild<OpenView*>();
    ASSERT_NE(panel, nullptr);
    int taken = 0;
    s.ctx.actions.addToShelf = [&](const QMimeData&) { return ++taken > 0; };
    QMimeData mime;
    mime.setUrls({QUrl("https://example.com")});
    auto enter = [&] {
        QDragEnterEvent e(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(panel, &e);
        return e.isAccepted();
    };
    auto drop = [&] {
        QDropEvent e(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(panel, &e);
        return e.isAccepted();
    };
    // With the shelf off the flag follows the drag, the tab stays and the drop is refused.
    s.env.prefs->shelfEnabled = false;
    EXPECT_TRUE(enter());
    EXPECT_TRUE(s.model->dropTargeted());
    EXPECT_EQ(s.model->tab(), NotchTab::home);
    EXPECT_FALSE(drop());
    EXPECT_EQ(taken, 0);
    // A card being dragged never targets the panel.
    s.env.prefs->shelfEnabled = true;
    s.model->draggingWidget = HomeWidget::media;
    enter();
    EXPECT_FALSE(s.model->dropTargeted());
    EXPECT_EQ(s.model->tab(), NotchTab::home);
    EXPECT_FALSE(drop());
    s.model->draggingWidget = std::nullopt;
    // Otherwise a link switches to the Shelf at once and is handed over on drop.
    EXPECT_TRUE(enter());
    EXPECT_EQ(s.model->tab(), NotchTab::shelf);
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(panel, &leave);
    EXPECT_FALSE(s.model->dropTargeted());
    EXPECT_EQ(s.model->tab(), NotchTab::shelf);
    EXPECT_TRUE(enter());
    EXPECT_TRUE(drop());
    EXPECT_FALSE(s.model->dropTargeted());
    EXPECT_EQ(taken, 1);
}

TEST_F(HomeFixture, SnapshotDrawsTheStillRow) {
    s.env.prefs->widgets = Prefs::defaultWidgets();
    s.model->open(NotchTab::home);
    s.settle();
    auto* h = home();
    EXPECT_FALSE(h->isOverflowing());
    EXPECT_FALSE(h->leadingArrow()->isVisible());
    EXPECT_FALSE(h->trailingArrow()->isVisible());
    EXPECT_FALSE(h->acceptDrops());
    EXPECT_FALSE(s.root->findChild<OpenView*>()->acceptDrops());
    EXPECT_EQ(h->cards()[0]->mapTo(h, QPoint()).x(), HomeView::pageMargin);
}

TEST_F(HomeFixture, ChipsSwitchTheTab) {
    open({HomeWidget::media});
    auto* panel = s.root->findChild<OpenView*>();
    auto chips = panel->chips();
    ASSERT_EQ(chips.size(), 2u);
    chips[1]->click();
    EXPECT_EQ(s.model->tab(), NotchTab::shelf);
    EXPECT_TRUE(chips[1]->selected());
    EXPECT_TRUE(chips[1]->isChecked());
    EXPECT_FALSE(chips[0]->selected());
    chips[0]->click();
    EXPECT_EQ(s.model->tab(), NotchTab::home);
    // Turning the shelf off leaves the Home chip alone.
    s.env.prefs->shelfEnabled = false;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(panel->chips().size(), 1u);
}

namespace {
// Every paint event in a widget tree: which widget and which rectangle.
struct PaintLog : QObject {
    QWidget* root;
    std::vector<std::pair<QWidget*, QRect>> paints;
    explicit PaintLog(QWidget* r) : root(r) { qApp->installEventFilter(this); }
    ~PaintLog() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(o);
        if (e->type() == QEvent::Paint && w && (w == root || root->isAncestorOf(w)))
            paints.emplace_back(w, static_cast<QPaintEvent*>(e)->rect());
        return false;
    }
};
} // namespace

// While a track plays, the closed notch redraws only the bars' own rectangle, and only when a drawn
// bar moved by a device pixel; the player reporting the same state again redraws nothing. The bars'
// clock is virtual: each wake-up is run as if the single shot the bars asked for had fired.
TEST(RootView, PlayingBarsRepaintOnlyTheirRectangleAndOnlyOnAPixel) {
    NotchScene s;
    s.env.live = Live::media;
    s.settle();
    double now = 1000.25;
    MusicBars::setTimeSource([&] { return now; });
    // Shown on the platform, so repaints go through the window's backing store as on a desktop.
    s.root->hide();
    s.root->setAttribute(Qt::WA_DontShowOnScreen, false);
    s.root->show();
    ASSERT_TRUE(spinUntil([&] { return s.root->windowHandle() && s.root->windowHandle()->isExposed(); }));
    QCoreApplication::sendPostedEvents();
    auto* bars = s.root->findChild<MusicBars*>();
    ASSERT_NE(bars, nullptr);
    auto* timer = bars->findChild<QTimer*>();
    ASSERT_TRUE(timer && timer->isActive());
    const QRect onWindow(bars->mapTo(s.root.get(), QPoint()), bars->size());
    auto shown = [&] {
        return s.root->screen()
            ->grabWindow(s.root->winId(), onWindow.x(), onWindow.y(), onWindow.width(), onWindow.height())
            .toImage();
    };

    PaintLog log(s.root.get());
    QImage last = shown();
    int frames = 0;
    const double start = now;
    while (now < start + 3) {
        now += timer->interval() / 1000.0;
        const std::size_t before = log.paints.size();
        timer->stop(); // as a single shot that fired
        QMetaObject::invokeMethod(timer, "timeout");
        QCoreApplication::sendPostedEvents();
        ASSERT_TRUE(timer->isActive());
        for (std::size_t i = before; i < log.paints.size(); ++i) {
            ASSERT_EQ(log.paints[i].first, bars) << log.paints[i].first->metaObject()->className();
            ASSERT_EQ(log.paints[i].second, bars->rect());
        }
        if (log.paints.size() == before) continue;
        ASSERT_EQ(log.paints.size(), before + 1);
        const QImage image = shown();
        EXPECT_NE(image, last) << "a repaint that draws nothing new at " << now;
        last = image;
        ++frames;
    }
    // About 15 frames a second at one device pixel a point; waking for each bar's own changes would
    // take about 26, and a frame of its own at each step's end 18.
    EXPECT_GT(frames, 3 * 8);
    EXPECT_LT(frames, 3 * 17);

    log.paints.clear();
    s.ctx.update(s.ctx.values());
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(log.paints.empty());
}

namespace {
// Takes the pictures put on a window, or refuses them as a desktop without the means would.
struct FakeBlit : WindowBlit {
    bool accepts = true;
    struct Put {
        quintptr window;
        QPoint at;
        QImage image;
        double when = 0; // on the bars' clock
    };
    std::vector<Put> puts;
    bool put(quintptr window, QPoint at, const QImage& image) override {
        if (accepts) puts.push_back({window, at, image.copy(), MusicBars::now()});
        return accepts;
    }
};

// Also holds pictures for later, as a desktop with a queue does, each with the time it is due.
struct QueueingBlit : FakeBlit {
    std::vector<Put> held;
    int drops = 0;
    struct Held : Queue {
        QueueingBlit& blit;
        explicit Held(QueueingBlit& b) : blit(b) {}
        bool put(quintptr window, QPoint at, const std::vector<Timed>& frames) override {
            for (const auto& f : frames)
                blit.held.push_back({window, at, f.image.copy(), MusicBars::now() + f.delay});
            return true;
        }
        ~Held() override { drop(); }
        void drop() override {
            ++blit.drops;
            std::erase_if(blit.held, [](const Put& p) { return p.when > MusicBars::now(); });
        }
    };
    std::unique_ptr<Queue> queue() override { return std::make_unique<Held>(*this); }
};

// The closed notch with the media activity on screen, its bars on a virtual clock.
template <class Blit = FakeBlit>
struct PlayingScene {
    NotchScene s;
    Blit blit;
    double now = 1000.25;
    MusicBars* bars = nullptr;
    QTimer* timer = nullptr;
    PlayingScene() {
        s.ctx.blit = &blit;
        s.env.live = Live::media;
        s.settle();
        MusicBars::setTimeSource([this] { return now; });
        s.root->hide();
        s.root->setAttribute(Qt::WA_DontShowOnScreen, false);
        s.root->show();
        spinUntil([&] { return s.root->windowHandle() && s.root->windowHandle()->isExposed(); });
        QCoreApplication::sendPostedEvents();
        bars = s.root->findChild<MusicBars*>();
        timer = bars ? bars->findChild<QTimer*>() : nullptr;
    }
    // Runs the bars' wake-ups for that long, each as if the single shot they asked for had fired,
    // and counts them.
    int run(double seconds) {
        int wakes = 0;
        for (const double end = now + seconds; now < end && timer->isActive(); ++wakes) {
            now += timer->interval() / 1000.0;
            timer->stop(); // as a single shot that fired
            QMetaObject::invokeMethod(timer, "timeout");
            QCoreApplication::sendPostedEvents();
        }
        return wakes;
    }
};
} // namespace

// Where the desktop can take them, the playing bars' frames go straight onto the panel: no paint of
// any widget while they play, each picture at the bars' place and the same pixels the bars paint.
// A fading row, or a desktop that refuses, paints through the toolkit; at rest the toolkit's copy
// catches up.
TEST(RootView, PlayingBarsPutTheirFramesOnTheWindowWhereTheyCan) {
    PlayingScene<> p;
    ASSERT_TRUE(p.bars && p.timer && p.timer->isActive());
    PaintLog log(p.s.root.get());
    p.run(2);
    EXPECT_TRUE(log.paints.empty());
    ASSERT_GT(p.blit.puts.size(), 2u * 8);
    EXPECT_LT(p.blit.puts.size(), 2u * 20);
    for (const auto& put : p.blit.puts) {
        EXPECT_EQ(put.window, p.s.root->winId());
        EXPECT_EQ(put.at, p.bars->mapTo(p.s.root.get(), QPoint()));
        EXPECT_EQ(put.image.size(), p.bars->size());
    }
    EXPECT_NE(p.blit.puts.front().image, p.blit.puts.back().image);
    const QImage painted = p.bars->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(p.blit.puts.back().image, painted);

    for (const bool refuses : {true, false}) {
        log.paints.clear();
        p.blit.puts.clear();
        p.blit.accepts = !refuses;
        auto* fx = refuses ? nullptr : new QGraphicsOpacityEffect(p.bars->parentWidget());
        if (fx) p.bars->parentWidget()->setGraphicsEffect(fx);
        p.run(1);
        EXPECT_TRUE(p.blit.puts.empty()) << refuses;
        EXPECT_GT(log.paints.size(), 5u) << refuses;
        if (fx) p.bars->parentWidget()->setGraphicsEffect(nullptr);
    }

    p.blit.accepts = true;
    p.run(0.5);
    log.paints.clear();
    p.blit.puts.clear();
    auto values = p.s.ctx.values();
    values.media.isPlaying = false;
    p.s.ctx.update(values);
    p.run(1);
    EXPECT_FALSE(p.timer->isActive());
    ASSERT_FALSE(log.paints.empty());
    EXPECT_EQ(log.paints.back().first, p.bars);
    EXPECT_EQ(log.paints.back().second, p.bars->rect());
}

namespace {
// What shows of the bars from `from` on: each picture at the time it is put, in order.
std::vector<std::pair<double, QImage>> shown(std::vector<FakeBlit::Put> puts, double from, double to) {
    std::stable_sort(puts.begin(), puts.end(), [](const auto& a, const auto& b) { return a.when < b.when; });
    std::vector<std::pair<double, QImage>> out;
    for (const auto& p : puts)
        if (p.when >= from && p.when < to) out.emplace_back(p.when, p.image);
    return out;
}
} // namespace

// Where the desktop holds pictures for later, the playing bars queue about a second of frames at a
// time and wake about once a second for more, where they would wake for each frame; what shows is
// the same frames at the same times. A paint of the row drops what waits, and the row goes on one
// frame at a time until things are quiet again.
TEST(RootView, PlayingBarsQueueTheSameFramesAheadAndWakeLessOften) {
    // Both from the same moment, past the first step (which starts from the heights at construction).
    std::vector<FakeBlit::Put> each;
    int wakesEach = 0;
    {
        PlayingScene<> p;
        ASSERT_TRUE(p.timer && p.timer->isActive());
        p.run(1);
        wakesEach = p.run(3);
        each = p.blit.puts;
    }
    PlayingScene<QueueingBlit> queued;
    ASSERT_TRUE(queued.timer && queued.timer->isActive());
    const double start = queued.now;
    EXPECT_GT(queued.run(1), 5) << "still one frame at a time while the row was just painted";
    ASSERT_FALSE(queued.blit.held.empty()) << "queued once quiet";
    const int wakesQueued = queued.run(3);
    EXPECT_GT(wakesEach, 3 * 12);
    EXPECT_LE(wakesQueued, 3 * 2);
    std::vector<FakeBlit::Put> all = queued.blit.puts;
    all.insert(all.end(), queued.blit.held.begin(), queued.blit.held.end());
    const auto a = shown(each, start + 0.3, start + 4), b = shown(all, start + 0.3, start + 4);
    ASSERT_GT(a.size(), 3u * 12);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].first, b[i].first, 1e-9) << i;
        EXPECT_EQ(a[i].second, b[i].second) << i << " at " << a[i].first;
    }
    for (const auto& h : queued.blit.held) {
        EXPECT_EQ(h.window, queued.s.root->winId());
        EXPECT_EQ(h.at, queued.bars->mapTo(queued.s.root.get(), QPoint()));
    }

    // A paint drops what waits; the frames go one at a time again, then into the queue once quiet.
    const std::size_t held = queued.blit.held.size(), puts = queued.blit.puts.size();
    queued.bars->update();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(queued.blit.drops, 1);
    for (const auto& h : queued.blit.held)
        EXPECT_LE(h.when, queued.now);
    EXPECT_LT(queued.blit.held.size(), held);
    EXPECT_GT(queued.run(0.4), 3);
    EXPECT_GT(queued.blit.puts.size(), puts);
    const std::size_t kept = queued.blit.held.size();
    queued.run(1);
    EXPECT_GT(queued.blit.held.size(), kept);

    // So does a widget shown over the row, which the toolkit paints without the row beneath.
    auto* cover = new QWidget(queued.bars->parentWidget());
    cover->setAutoFillBackground(true);
    cover->setGeometry(queued.bars->geometry());
    cover->show();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(queued.blit.drops, 2);
    for (const auto& h : queued.blit.held)
        EXPECT_LE(h.when, queued.now);
    delete cover;
    queued.run(1);

    // Pausing drops them too, and the row settles on its own timer.
    auto values = queued.s.ctx.values();
    values.media.isPlaying = false;
    const int drops = queued.blit.drops;
    queued.s.ctx.update(values);
    EXPECT_EQ(queued.blit.drops, drops + 1);
    for (const auto& h : queued.blit.held)
        EXPECT_LE(h.when, queued.now);
    queued.run(1);
    EXPECT_FALSE(queued.timer->isActive());

    // A moment that takes the activity's place leaves nothing waiting, whether the row fades or goes.
    values.media.isPlaying = true;
    queued.s.ctx.update(values);
    queued.run(1.5);
    const std::size_t before = queued.blit.held.size();
    ASSERT_GT(before, 0u);
    ASSERT_TRUE(std::any_of(queued.blit.held.begin(), queued.blit.held.end(),
                            [&](const auto& h) { return h.when > queued.now; }));
    queued.s.env.moment = Moment(Moment::Volume{0.5, false});
    queued.s.env.queue.runUntilIdle();
    QCoreApplication::sendPostedEvents();
    for (const auto& h : queued.blit.held)
        EXPECT_LE(h.when, queued.now);
}

TEST(RootView, ANewNotchRebuildsTheSides) {
    NotchScene s;
    s.env.live = Live::media;
    s.settle();
    QWidget* before = s.root->content();
    ASSERT_NE(before, nullptr);
    ASSERT_NE(before->findChild<Artwork*>(), nullptr);
    EXPECT_EQ(before->findChild<Artwork*>()->width(), 20); // 32 - 12
    // A display without a notch: the island is as tall as its menu bar.
    ScreenInfo plain{Rect{0, 0, 1512, 982}, Rect{0, 0, 1512, 958}, 0};
    s.model->setGeometry(NotchGeometry(plain, std::nullopt));
    s.settle();
    ASSERT_NE(s.root->content(), nullptr);
    EXPECT_EQ(s.root->content()->findChild<Artwork*>()->width(), 12); // 24 - 12
    EXPECT_EQ(s.root->contentRect().height(), 24);
}
