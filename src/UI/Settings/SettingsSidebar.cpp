/*
 * Shows a header and one button for each settings page, and marks the page held in a shared
 * selection. A click writes selection.page, and the sink then checks the matching row and unchecks
 * the others, so a page chosen elsewhere is marked in the same way. The click handlers hold the
 * selection by reference, so it must outlive the sidebar.
 */
#include "UI/Settings/SettingsSidebar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "UI/Controls/Fonts.h"
#include "UI/Controls/Paint.h"
#include "UI/Settings/AppIconView.h"
#include "UI/Settings/SettingsForm.h"
#include "UI/Settings/SettingsPageViews.h"

namespace vanto {

SidebarRow::SidebarRow(SettingsPage page, QWidget* parent) : QAbstractButton(parent), m_page(page) {
    const std::string_view t = SettingsPages::title(page);
    setText(QString::fromUtf8(t.data(), int(t.size())));
    setObjectName(QString::fromLatin1(rawValue(page).data(), int(rawValue(page).size())));
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A page this build has no view for shows, but can't be chosen.
    setEnabled(SettingsPageViews::exists(page));
}

void SidebarRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isChecked()) {
        QColor accent = palette().color(QPalette::Highlight);
        accent.setAlphaF(0.18);
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawRoundedRect(QRectF(rect()), 7, 7);
    }
    QColor ink = palette().color(QPalette::WindowText);
    // A disabled row draws its symbol in this faded ink as well, in place of the highlight colour.
    if (!isEnabled()) ink.setAlphaF(0.35);
    // The symbol has an 18-pixel box after the 10-pixel margin, and the text starts 26 pixels past
    // that margin, which leaves 8 between them.
    const QRect body = rect().adjusted(10, 0, -10, 0);
    Paint::drawSymbol(p, SettingsPages::symbol(m_page), 15, QRectF(body.left(), 0, 18, height()),
                      isEnabled() ? palette().color(QPalette::Highlight) : ink, Qt::AlignCenter);
    p.setPen(ink);
    p.setFont(font());
    p.drawText(body.adjusted(26, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text());
    if (hasFocus()) {
        QColor ring = palette().color(QPalette::Highlight);
        ring.setAlphaF(0.6);
        p.setPen(QPen(ring, 1.5));
        p.setBrush(Qt::NoBrush);
        // Moved in by a pixel so that the 1.5-pixel ring stays inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 7, 7);
    }
}

SettingsSidebar::SettingsSidebar(SettingsSelection& selection, QWidget* parent) : QWidget(parent) {
    setFixedWidth(kWidth);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(10, 0, 10, 10);
    v->setSpacing(2);
    auto* header = new QWidget;
    auto* h = new QHBoxLayout(header);
    // The window has a real title bar here, so the header needs no room for one.
    h->setContentsMargins(10, 16, 10, 14);
    h->setSpacing(8);
    h->addWidget(new AppIconView(30));
    auto* name = Form::text(QStringLiteral("Tessaryl"));
    name->setFont(Fonts::text(15, QFont::DemiBold));
    h->addWidget(name);
    h->addStretch(1);
    v->addWidget(header);
    for (SettingsPage page : allCases<SettingsPage>()) {
        auto* row = new SidebarRow(page, this);
        connect(row, &QAbstractButton::clicked, this, [&selection, page] { selection.page = page; });
        // row() indexes m_rows by the page's enum value, so the rows have to be added in enum
        // order.
        m_rows.push_back(row);
        v->addWidget(row);
    }
    v->addStretch(1);
    // Subscribed once the rows exist, because the callback goes through m_rows to set their
    // checked state.
    m_bag += selection.page.sink([this](SettingsPage chosen) {
        for (SidebarRow* r : m_rows)
            r->setChecked(r->page() == chosen);
    });
}

SidebarRow* SettingsSidebar::row(SettingsPage page) const {
    return m_rows[static_cast<std::size_t>(page)];
}

void SettingsSidebar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A shade darker than the page, like a material behind the list.
    p.fillRect(rect(), palette().color(QPalette::Window).darker(104));
}

} // namespace vanto
