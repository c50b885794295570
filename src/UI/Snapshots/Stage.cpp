#include "UI/Snapshots/Stage.h"

#include <QCoreApplication>
#include <QDate>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>

#include "UI/Controls/Fonts.h"
#include "UI/Controls/Paint.h"
#include "UI/Controls/Snapshot.h"
#include "UI/Notch/NotchRootView.h"

namespace vanto {

namespace {

constexpr double kMenuBarHeight = 32;
constexpr double kPadding = 18;
constexpr double kSpacing = 18;

// One item of the menu bar: a symbol or a text, drawn centred in the bar's height.
struct BarItem {
    QString text;
    const char* symbol = nullptr;
    QFont font;
    double symbolPx = 0;

    double width() const {
        if (symbol) return Paint::symbolSize(symbol, symbolPx).width();
        return QFontMetricsF(font).horizontalAdvance(text);
    }
    void draw(QPainter& p, double x) const {
        const QRectF box(x, 0, width(), kMenuBarHeight);
        if (symbol) {
            Paint::drawSymbol(p, symbol, symbolPx, box, Qt::white);
            return;
        }
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(box, Qt::AlignVCenter | Qt::AlignLeft, text);
    }
};

BarItem text(const QString& s, qreal px, QFont::Weight weight) {
    return BarItem{s, nullptr, Fonts::text(px, weight), 0};
}
BarItem symbol(const char* name, qreal px) {
    return BarItem{QString(), name, QFont(), px};
}

QString clockText() {
    return QLocale::system().toString(QDate::currentDate(), QStringLiteral("ddd d MMM")) +
           QStringLiteral("  9:41");
}

} // namespace

Stage::Stage(NotchModel& model, int height, NotchContext& context) {
    // Set before anything below is built, so every view starts in its still state.
    Snapshot::set(this, true);
    setAttribute(Qt::WA_DontShowOnScreen);
    resize(kWidth, height);
    m_root = new NotchRootView(model, &context, this);
    m_root->setGeometry(0, 0, kWidth, height);
}

void Stage::settle() {
    // Shown, though never on screen, so views that take their still look when they appear do so.
    show();
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ensurePolished();
    m_root->settle();
    QCoreApplication::sendPostedEvents();
}

void Stage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient wallpaper(0, 0, 0, height());
    wallpaper.setColorAt(0, QColor::fromRgbF(0.2f, 0.27f, 0.5f));
    wallpaper.setColorAt(0.5, QColor::fromRgbF(0.56f, 0.42f, 0.62f));
    wallpaper.setColorAt(1, QColor::fromRgbF(0.95f, 0.65f, 0.55f));
    p.fillRect(rect(), wallpaper);
    paintMenuBar(p);
}

void Stage::paintMenuBar(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(QRectF(0, 0, width(), kMenuBarHeight), Paint::black(0.12));
    const std::vector<BarItem> left{symbol("apple.logo", 14),        text("Files", 13, QFont::Bold),
                                    text("File", 13, QFont::Normal), text("Edit", 13, QFont::Normal),
                                    text("View", 13, QFont::Normal), text("Go", 13, QFont::Normal)};
    const std::vector<BarItem> right{symbol("wifi", 13), symbol("battery.75percent", 14),
                                     text(clockText(), 13, QFont::Medium)};
    double x = kPadding;
    for (const BarItem& item : left) {
        item.draw(p, x);
        x += item.width() + kSpacing;
    }
    double rightWidth = -kSpacing;
    for (const BarItem& item : right)
        rightWidth += item.width() + kSpacing;
    x = width() - kPadding - rightWidth;
    for (const BarItem& item : right) {
        item.draw(p, x);
        x += item.width() + kSpacing;
    }
}

} // namespace vanto
