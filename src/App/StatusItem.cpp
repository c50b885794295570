#include "App/StatusItem.h"

#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSystemTrayIcon>

#include "App/TrayHostCheck.h"
#include "Core/Log.h"

namespace vanto {

namespace {

// '&' marks a mnemonic in a menu title; titles may carry outside text (a version from a feed).
QString menuTitle(const std::string& title) {
    return QString::fromStdString(title).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QImage dimmedCopy(const QImage& image) {
    QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(image.devicePixelRatio());
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setOpacity(0.5);
    p.drawImage(QPointF(0, 0), image);
    return out;
}

} // namespace

StatusItem::StatusItem(State state, Perform perform, QObject* parent)
    : QObject(parent), m_state(std::move(state)), m_perform(std::move(perform)) {}

StatusItem::~StatusItem() {
    setShown(false);
}

void StatusItem::setShown(bool shown) {
    if (!shown) {
        if (m_tray) m_tray->hide();
        delete m_tray;
        delete m_menu;
        m_tray = nullptr;
        m_menu = nullptr;
        m_shown = false;
        m_dimmed = false;
        return;
    }
    if (m_shown) return;
    m_shown = true;
    m_dimmed = false;
    m_menu = new QMenu();
    connect(m_menu, &QMenu::aboutToShow, this, &StatusItem::rebuild);
    const QPointer<StatusItem> self(this);
    TrayHostCheck::whenAnswered([self] {
        if (self && self->m_shown && !self->m_tray) self->addTray();
    });
}

void StatusItem::addTray() {
    m_tray = new QSystemTrayIcon(icon(m_dimmed), this);
    m_tray->setToolTip(QStringLiteral("Tessaryl"));
    m_tray->setContextMenu(m_menu);
    // The item opens its menu on a plain click too, as a status-bar item does.
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
        if (why == QSystemTrayIcon::Trigger && m_menu && !m_menu->isVisible()) m_menu->popup(QCursor::pos());
    });
    m_tray->show();
    // The item then waits for a tray to appear; until one does, nobody sees it.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        Log::error("this desktop shows no tray icons, so the tray item is not visible");
}

void StatusItem::setDimmed(bool dimmed) {
    if (!m_shown) return;
    m_dimmed = dimmed;
    if (m_tray) m_tray->setIcon(icon(dimmed));
}

void StatusItem::rebuild() {
    if (!m_menu) return;
    const StatusMenu::State state = m_state ? m_state() : StatusMenu::State{};
    fill(m_menu, StatusMenu::build(state));
}

void StatusItem::fill(QMenu* menu, const std::vector<StatusMenu::Item>& items) {
    // Submenus are children of the menu, so clearing it drops them too.
    for (QAction* a : menu->actions()) {
        menu->removeAction(a);
        if (a->parent() == menu) a->deleteLater();
    }
    for (QMenu* sub : menu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        sub->deleteLater();

    for (const StatusMenu::Item& item : items) {
        if (item.isSeparator()) {
            menu->addSeparator();
            continue;
        }
        QAction* action = nullptr;
        if (!item.submenu.empty()) {
            auto* sub = new QMenu(menuTitle(item.title), menu);
            fill(sub, item.submenu);
            action = sub->menuAction();
            menu->addAction(action);
        } else {
            action = new QAction(menuTitle(item.title), menu);
            menu->addAction(action);
            if (item.action != StatusMenu::Action::none) {
                const StatusMenu::Action what = item.action;
                const int tag = item.tag;
                connect(action, &QAction::triggered, this, [this, what, tag] {
                    if (m_perform) m_perform(what, tag);
                });
            }
        }
        // The items' keys are no shortcuts here: nothing takes them while the tray menu is closed,
        // so the menu shows none.
        action->setVisible(item.visible);
        action->setEnabled(item.enabled);
    }
}

QImage StatusItem::menuBarImage(qreal dpr, QColor ink) {
    QImage image(QSize(qRound(18 * dpr), qRound(14 * dpr)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The screen.
    p.setPen(QPen(ink, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1, 1, 16, 12), 3, 3);
    // The notch, its top corners squared against the screen's top edge.
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    QPainterPath notch;
    notch.addRoundedRect(QRectF(5.5, 0.5, 7, 4.5), 1.6, 1.6);
    notch.addRect(QRectF(5.5, 0.5, 7, 2));
    notch.setFillRule(Qt::WindingFill);
    p.drawPath(notch);
    return image;
}

QIcon StatusItem::icon(bool dimmed) {
    QIcon icon;
    for (qreal dpr : {1.0, 2.0}) {
        const QImage image = menuBarImage(dpr);
        QPixmap pixmap = QPixmap::fromImage(dimmed ? dimmedCopy(image) : image);
        pixmap.setDevicePixelRatio(dpr);
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace vanto
