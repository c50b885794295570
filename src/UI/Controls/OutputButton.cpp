/*
 * Draws a button for the current sound output and, on a click, builds a fresh menu whose items
 * switch the volume monitor to the output chosen. The button and the menu's closures refer to the
 * caller's monitor without owning it, so it must outlive both. A subscription to the monitor's
 * output renews the tooltip, the accessible name and the size when the output changes. Measuring
 * and painting read the output from the monitor each time, so no copy of it can go stale.
 */
#include "UI/Controls/OutputButton.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <cmath>

#include "UI/Controls/Fonts.h"
#include "UI/Controls/Paint.h"
#include "UI/Controls/Palette.h"
#include "UI/Controls/PanelMenu.h"

namespace vanto {

namespace {

constexpr double kSymbolPx = 11, kNamePx = 10.5, kChevronPx = 7.5, kSpacing = 5;
// The padding counts only for the symbol alone; with a name, the size hint is tight around the
// content.
constexpr double kPadX = 5, kPadY = 4;
const char* const kChevron = "chevron.up.chevron.down";

QIcon symbolIcon(const char* symbol, const QColor& color) {
    const qreal dpr = 2;
    QPixmap pm(int(16 * dpr), int(16 * dpr));
    // With ratio 2 set before the painter starts, the 32 by 32 pixels are drawn in units of 16 by
    // 16.
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    Paint::drawSymbol(p, symbol, 14, QRectF(0, 0, 16, 16), color);
    return QIcon(pm);
}

// A menu item's text takes "&" as a shortcut mark; a device's name is shown as it is.
QString plainMenuText(const std::string& s) {
    // "Desk & Hall" becomes "Desk && Hall", which the menu shows with a single "&".
    return Paint::qstr(s).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

MenuAction::MenuAction(const QString& title, std::function<void()> runFn, QObject* parent)
    : QAction(title, parent), run(std::move(runFn)) {
    // The closure is read when the item is triggered, so a later change of run takes effect; an
    // empty one does nothing.
    connect(this, &QAction::triggered, this, [this] {
        if (run) run();
    });
}

QMenu* OutputMenu::build(VolumeMonitor& volume, QWidget* owner) {
    volume.reloadOutputs();
    auto* menu = new PanelMenu(owner);
    auto* title = menu->addAction(QStringLiteral("Play Sound Through"));
    title->setEnabled(false);
    const auto current = volume.output->id;
    const QColor ink = menu->palette().color(QPalette::WindowText);
    for (const auto& d : volume.outputs.get()) {
        // The closure keeps the id by value, not the loop's reference, since the list may be
        // reloaded before an item is chosen.
        const auto id = d.id;
        VolumeMonitor* monitor = &volume;
        // The menu is the item's parent and deletes it; addAction alone would not take ownership.
        auto* item = new MenuAction(
            plainMenuText(d.name), [monitor, id] { monitor->choose(id); }, menu);
        item->setIcon(symbolIcon(OutputDevice::symbol(d.kind), ink));
        item->setCheckable(true);
        item->setChecked(id == current);
        menu->addAction(item);
    }
    return menu;
}

void OutputMenu::show(VolumeMonitor& volume, QWidget* owner) {
    // The cast holds because build creates a PanelMenu, though it returns the base type.
    static_cast<PanelMenu*>(build(volume, owner))->open(QCursor::pos());
}

OutputButton::OutputButton(VolumeMonitor& volume, bool showName, QWidget* parent)
    : HoverButton(parent), m_volume(volume), m_showName(showName) {
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::ArrowCursor);
    connect(this, &QAbstractButton::clicked, this, [this] { OutputMenu::show(m_volume, this); });
    m_output = m_volume.output.sink([this](const OutputDevice&) { outputChanged(); });
}

void OutputButton::outputChanged() {
    const QString help = QStringLiteral("Choose where sound plays: ") + Paint::qstr(m_volume.output->name);
    setToolTip(Paint::plainToolTip(help));
    setAccessibleName(help);
    // The hint depends on the output's name, so the layout has to ask again; update alone would
    // redraw within the old size.
    updateGeometry();
    update();
}

QSize OutputButton::sizeHint() const {
    const auto kind = m_volume.output->kind;
    const QSizeF symbol = Paint::symbolSize(OutputDevice::symbol(kind), kSymbolPx);
    if (!m_showName)
        return {int(std::ceil(symbol.width() + 2 * kPadX)), int(std::ceil(symbol.height() + 2 * kPadY))};
    const QFontMetricsF fm(Fonts::text(kNamePx));
    const QSizeF chevron = Paint::symbolSize(kChevron, kChevronPx);
    // A name 60 wide gives 11 + 5 + 60 + 5 + 7.5 = 88.5, rounded up to 89 so that the name is not
    // cut.
    const double w = symbol.width() + kSpacing + fm.horizontalAdvance(Paint::qstr(m_volume.output->name)) +
                     kSpacing + chevron.width();
    const double h = std::max({symbol.height(), fm.height(), chevron.height()});
    return {int(std::ceil(w)), int(std::ceil(h))};
}

void OutputButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = hovered() ? Paint::white(1) : Paint::qcolor(Palette::dim());
    const char* symbol = OutputDevice::symbol(m_volume.output->kind);
    const QSizeF symbolSize = Paint::symbolSize(symbol, kSymbolPx);
    QRectF area = QRectF(rect());
    if (!m_showName) {
        Paint::drawSymbol(p, symbol, kSymbolPx, area, ink);
        return;
    }
    Paint::drawSymbol(p, symbol, kSymbolPx,
                      QRectF(area.left(), area.top(), symbolSize.width(), area.height()), ink);
    const QSizeF chevron = Paint::symbolSize(kChevron, kChevronPx);
    const double nameLeft = area.left() + symbolSize.width() + kSpacing;
    // The name gets what the symbol and chevron leave: at width 89 it starts at 16 and has 60.5. A
    // button too narrow for both gives 0, not a negative width.
    const double nameWidth = std::max(0.0, area.right() - chevron.width() - kSpacing - nameLeft);
    const QFont font = Fonts::text(kNamePx);
    const QFontMetricsF fm(font);
    const QString name = fm.elidedText(Paint::qstr(m_volume.output->name), Qt::ElideRight, nameWidth);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(QRectF(nameLeft, area.top(), nameWidth, area.height()), Qt::AlignLeft | Qt::AlignVCenter,
               name);
    Paint::drawSymbol(p, kChevron, kChevronPx,
                      QRectF(area.right() - chevron.width(), area.top(), chevron.width(), area.height()),
                      ink);
}

} // namespace vanto
