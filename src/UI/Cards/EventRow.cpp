/*
 * Shows one calendar event as a row and builds its context menu. The constructor turns the event
 * and the given time into fixed child widgets, leaning on the static helpers for the wording, the
 * urgency and the green of a running event. The time is not stored, so a row stays as it was drawn
 * until a new one replaces it. Handlers for joining, copying the link and opening the calendar
 * capture copies instead of the row, and can therefore run after it is gone.
 */
#include "UI/Cards/EventRow.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

#include "Core/Format.h"
#include "UI/Cards/DateTexts.h"
#include "UI/Controls/Fonts.h"
#include "UI/Controls/LineText.h"
#include "UI/Controls/Paint.h"
#include "UI/Controls/Palette.h"
#include "UI/Controls/PanelMenu.h"
#include "UI/Controls/PillButton.h"
#include "UI/Controls/Snapshot.h"
#include "UI/Notch/NotchContext.h"

namespace vanto {

namespace {

// Signed: negative once `to` lies before `from`, which the comparisons below depend on.
double secondsBetween(EventRow::TimePoint from, EventRow::TimePoint to) {
    return std::chrono::duration<double>(to - from).count();
}

// The calendar's colour as a thin rounded bar.
class ColorBar : public QWidget {
public:
    explicit ColorBar(QColor color) : m_color(color) {
        setAttribute(Qt::WA_TranslucentBackground);
        setFixedSize(3, 24);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A radius of half the 3-wide bar makes both ends fully round.
        p.fillPath(Paint::rounded(rect(), 1.5), m_color);
    }

private:
    QColor m_color;
};

} // namespace

// The end is exclusive: a 10:00 to 11:00 event is underway at 10:00 but not at 11:00, so of two
// back-to-back events just the later one counts at the boundary. An event of zero length is never
// underway.
bool EventRow::isUnderway(const CalendarEvent& e, TimePoint now) {
    return e.start <= now && now < e.end;
}

QString EventRow::timeText(const CalendarEvent& e, TimePoint now) {
    if (e.allDay) return QStringLiteral("All day");
    if (isUnderway(e, now)) return QStringLiteral("Now \u00b7 until ") + DateTexts::shortTime(e.end);
    // The order of the tests matters: all-day and running events have returned by now. A start 45
    // minutes off gives 2700 and gets the relative wording; at exactly 3600 the start and end
    // times are shown.
    if (secondsBetween(now, e.start) < 3600) {
        QString s = QString::fromStdString(Format::relative(now, e.start));
        // Indexing an empty string is out of range, hence the test before the first letter is
        // raised.
        if (!s.isEmpty()) s[0] = s[0].toUpper();
        return s;
    }
    return DateTexts::shortTime(e.start) + QStringLiteral(" \u2013 ") + DateTexts::shortTime(e.end);
}

// Ten minutes ahead gives 600 and is urgent, 16 minutes gives 960 and is not. After the start the
// difference is negative, so the answer stays true; the end is left for the caller to check.
bool EventRow::joinIsUrgent(const CalendarEvent& e, TimePoint now) {
    return secondsBetween(now, e.start) < 900;
}

QString EventRow::joinHelp(const std::string& url) {
    // The encoded form shows an international host name in its ASCII spelling. Text that doesn't
    // parse as a URL with a host yields an empty string and takes the fallback wording.
    const QString host = QUrl(QString::fromStdString(url)).host(QUrl::FullyEncoded);
    return QStringLiteral("Join on ") + (host.isEmpty() ? QStringLiteral("the call") : host);
}

QString EventRow::help(const CalendarEvent& e) {
    QString out =
        QString::fromStdString(e.title) + QLatin1Char('\n') + QString::fromStdString(e.calendarName);
    if (e.location) out += QLatin1Char('\n') + QString::fromStdString(*e.location);
    return out;
}

EventRow::EventRow(CalendarEvent event, TimePoint now, NotchContext* context,
                   std::function<bool()> openCalendar, QWidget* parent)
    : QWidget(parent), m_event(std::move(event)), m_context(context),
      m_openCalendar(std::move(openCalendar)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setToolTip(Paint::plainToolTip(help(m_event)));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(7);
    row->addWidget(new ColorBar(Paint::qcolor(m_event.color)), 0, Qt::AlignVCenter);
    auto* text = new QVBoxLayout;
    text->setSpacing(0);
    text->addWidget(
        new LineText(QString::fromStdString(m_event.title), Fonts::text(11.5, QFont::DemiBold), Qt::white));
    const QColor timeColor =
        isUnderway(m_event, now) ? Paint::qcolor(Palette::systemGreen()) : Paint::qcolor(Palette::dim());
    m_time = new LineText(timeText(m_event, now), Fonts::text(10.5), timeColor);
    text->addWidget(m_time);
    row->addLayout(text, 1);
    // Without a link, or from the end time on, no button is made and m_join stays null, so users
    // of joinButton() have to test it.
    if (m_event.joinURL && m_event.end > now) {
        const Color tint = joinIsUrgent(m_event, now) ? Palette::systemGreen() : Color::white();
        // The handler owns this copy, but it holds the context as a plain pointer, which has to
        // outlive the button.
        CalendarEvent e = m_event;
        m_join = new PillButton(QStringLiteral("Join"), std::string("video.fill"), tint,
                                [context, e] { NotchContext::run(context->actions.join, e); });
        m_join->setToolTip(Paint::plainToolTip(joinHelp(*m_event.joinURL)));
        row->addWidget(m_join, 0, Qt::AlignVCenter);
    }
}

QMenu* EventRow::buildMenu() {
    // The menu holds copies of what it needs: a calendar refresh may rebuild the rows while it shows.
    auto* menu = new PanelMenu;
    NotchContext* context = m_context;
    // Unlike the Join button, these entries don't depend on the end time: the link can still be
    // copied after the meeting.
    if (m_event.joinURL) {
        const CalendarEvent e = m_event;
        // Passing the menu as the receiver ties the connection to the menu's lifetime, not the
        // row's.
        QObject::connect(menu->addAction(QStringLiteral("Join Call")), &QAction::triggered, menu,
                         [context, e] { NotchContext::run(context->actions.join, e); });
        const QString link = QString::fromStdString(*m_event.joinURL);
        QObject::connect(menu->addAction(QStringLiteral("Copy Meeting Link")), &QAction::triggered, menu,
                         [link] {
                             QClipboard* clipboard = QGuiApplication::clipboard();
                             clipboard->clear();
                             clipboard->setText(link);
                         });
        menu->addSeparator();
    }
    auto open = m_openCalendar;
    QAction* openAction = menu->addAction(QStringLiteral("Open Calendar"));
    openAction->setEnabled(static_cast<bool>(open));
    QObject::connect(openAction, &QAction::triggered, menu, [open] {
        if (open) open();
    });
    return menu;
}

void EventRow::contextMenuEvent(QContextMenuEvent* e) {
    if (Snapshot::isSet(this)) return;
    // popup() returns at once, so the menu can't live on the stack. It has no parent either, and
    // the delete-on-close attribute is what frees it.
    QMenu* menu = buildMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

} // namespace vanto
