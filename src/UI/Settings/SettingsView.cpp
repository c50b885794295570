/*
 * Builds the two-column settings content and swaps the right-hand page as the selection changes.
 * The sidebar and this view share one SettingsSelection: a new page value reaches showPage, which
 * has SettingsPageViews make the widget and puts it in the detail layout in place of the last one.
 */
#include "UI/Settings/SettingsView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "UI/Controls/Fonts.h"
#include "UI/Settings/SettingsPageViews.h"
#include "UI/Settings/SettingsSidebar.h"

namespace vanto {

SettingsView::SettingsView(SettingsSelection& selection, SettingsEnvironment& env, QWidget* parent)
    : QWidget(parent), m_env(env) {
    setFont(Fonts::text(13));
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    m_sidebar = new SettingsSidebar(selection, this);
    h->addWidget(m_sidebar);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setFixedWidth(1);
    QPalette pal = divider->palette();
    // A plain QFrame draws its line in the WindowText colour, so that role is what gets
    // recoloured.
    pal.setColor(QPalette::WindowText, pal.color(QPalette::Mid));
    divider->setPalette(pal);
    h->addWidget(divider);
    auto* detail = new QWidget(this);
    m_detail = new QVBoxLayout(detail);
    m_detail->setContentsMargins(0, 0, 0, 0);
    h->addWidget(detail, 1);
    // Subscribed last because showPage uses m_detail, which has no value until the layout above
    // exists.
    m_bag += selection.page.sink([this](SettingsPage page) { showPage(page); });
}

void SettingsView::showPage(SettingsPage page) {
    QWidget* next = SettingsPageViews::make(page, m_env);
    if (!next) return; // a page this build lacks keeps the one on show
    if (m_page) {
        // Leaving the layout doesn't hide a widget and deleteLater waits for the event loop, so
        // hide() takes the old page off screen at once. The deferral lets a handler still running
        // in that page finish.
        m_detail->removeWidget(m_page);
        m_page->deleteLater();
        m_page->hide();
    }
    m_page = next;
    m_page->setObjectName(QStringLiteral("page-") +
                          QString::fromLatin1(rawValue(page).data(), int(rawValue(page).size())));
    m_detail->addWidget(m_page);
    m_page->show();
}

} // namespace vanto
