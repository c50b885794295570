/*
 * Shows today's weekday and date above one of three bodies, chosen by the calendar access: a
 * request, a note that access is off, or the agenda. Changes in the calendar service or in the
 * number of days lead to refresh(), which picks the body and, once access is granted, has
 * rebuildAgenda() make the whole list anew. The time is read once per refresh and passed on, so
 * the header, day titles and rows agree even around midnight.
 */
#include "UI/Cards/CalendarWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "Core/LocalCalendar.h"
#include "Model/Services/CalendarService.h"
#include "Model/Shell/Prefs.h"
#include "UI/Cards/DateTexts.h"
#include "UI/Cards/EventRow.h"
#include "UI/Controls/CardFade.h"
#include "UI/Controls/Fonts.h"
#include "UI/Controls/LineText.h"
#include "UI/Controls/Paint.h"
#include "UI/Controls/Palette.h"
#include "UI/Controls/PillButton.h"
#include "UI/Controls/VScroll.h"
#include "UI/Notch/NotchContext.h"

namespace vanto {

namespace {

// A small symbol that is a button: the header's way to the calendar application.
class SymbolButton : public QAbstractButton {
public:
    // Only the pointer to the symbol's name is kept, so it must outlive the button, as a string
    // literal does. The 8 px added to the size leave 4 on each side: a 9 px symbol gets a 17 px
    // button.
    SymbolButton(const char* symbol, double px, const QString& help) : m_symbol(symbol), m_px(px) {
        setToolTip(help);
        setAccessibleName(help);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(int(px + 8), int(px + 8));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        Paint::drawSymbol(p, m_symbol, m_px, rect(),
                          Paint::qcolor(underMouse() ? Palette::dim() : Palette::faint()));
    }

private:
    const char* m_symbol;
    double m_px;
};

QLabel* wrapped(const QString& text, double px) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(Fonts::text(px));
    label->setStyleSheet(QStringLiteral("color: rgba(255,255,255,148);"));
    return label;
}

QWidget* column(int spacing) {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(spacing);
    return w;
}

// The cast holds only for widgets made by column(), which installs a QVBoxLayout.
QVBoxLayout* vbox(QWidget* w) {
    return static_cast<QVBoxLayout*>(w->layout());
}

} // namespace

// Compares calendar days, not hours: at 23:30 on Monday, Tuesday is already "Tomorrow". If the
// next day cannot be worked out, the date is used. Today has no wording of its own, because
// rebuildAgenda() gives it no title.
QString CalendarWidget::dayTitle(TimePoint day, TimePoint now) {
    const auto tomorrow = LocalCalendar::addDays(LocalCalendar::startOfDay(now), 1);
    if (tomorrow && LocalCalendar::sameDay(day, *tomorrow)) return QStringLiteral("Tomorrow");
    return DateTexts::weekdayDayMonth(day);
}

// The count includes today, which is in the list even when empty. With 7 calendar days, a count of
// 1 gives "Nothing in the next 7 days either", while 3 means later days follow below.
QString CalendarWidget::emptyHint(std::size_t agendaDays, int calendarDays) {
    if (agendaDays < 2) return QStringLiteral("Nothing in the next %1 days either").arg(calendarDays);
    return QStringLiteral("Scroll for the next days");
}

CalendarWidget::CalendarWidget(CalendarService& calendar, Prefs& prefs, NotchContext* context,
                               std::function<bool()> openCalendar, QWidget* parent)
    : Card(nullptr, parent), m_calendar(calendar), m_prefs(prefs), m_context(context),
      m_openCalendar(std::move(openCalendar)) {
    QWidget* content = column(6);
    // The header must use m_openCalendar: the constructor's parameter has been moved from by now.
    vbox(content)->addWidget(buildHeader());
    auto* bodies = new QWidget;
    m_bodies = new QStackedLayout(bodies);
    m_request = buildRequest();
    m_denied = buildDenied();
    // An empty column holds the place until access is granted and rebuildAgenda() puts the first
    // list in.
    m_agenda = column(6);
    m_scroll = new VScroll(m_agenda);
    // The last 15 % of the list fades out.
    new CardFade(m_scroll, 0.15);
    // The cast gives the braced list a single element type, which the loop needs to deduce it.
    for (QWidget* w : {m_request, m_denied, static_cast<QWidget*>(m_scroll)})
        m_bodies->addWidget(w);
    vbox(content)->addWidget(bodies, 1);
    setContent(content, true);

    // One generic handler serves all four subscriptions, though their values differ in type;
    // refresh() reads what it needs itself.
    auto changed = [this](const auto&) { refresh(); };
    m_subscriptions += calendar.access.changes(changed);
    m_subscriptions += calendar.events.changes(changed);
    m_subscriptions += calendar.willChange.changes(changed);
    m_subscriptions += prefs.calendarDays.changes(changed);
    refresh();
}

CalendarWidget::TimePoint CalendarWidget::now() const {
    // Prefers the context's clock, so the card follows the same time as its context; the system
    // clock serves when there is none.
    return m_context ? m_context->now() : std::chrono::system_clock::now();
}

QWidget* CalendarWidget::buildHeader() {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    m_weekday = new LineText(QString(), Fonts::text(12, QFont::DemiBold), Paint::qcolor(Palette::systemRed()));
    m_date = new LineText(QString(), Fonts::text(12, QFont::DemiBold), Qt::white);
    row->addWidget(m_weekday);
    row->addWidget(m_date);
    row->addStretch(1);
    auto* open = new SymbolButton("arrow.up.right", 9, QStringLiteral("Open Calendar"));
    // The handler keeps its own copy of the function. With an empty function the button is hidden,
    // and the check in the handler covers a click sent by code.
    auto openCalendar = m_openCalendar;
    connect(open, &QAbstractButton::clicked, this, [openCalendar] {
        if (openCalendar) openCalendar();
    });
    open->setVisible(static_cast<bool>(m_openCalendar));
    row->addWidget(open);
    return header;
}

// The button only asks for access. The body changes later, when the service publishes the new
// access and refresh() runs.
QWidget* CalendarWidget::buildRequest() {
    QWidget* body = column(6);
    vbox(body)->addStretch(1);
    vbox(body)->addWidget(wrapped(QStringLiteral("See what\u2019s next without leaving your work."), 11.5));
    CalendarService* calendar = &m_calendar;
    vbox(body)->addWidget(new PillButton(QStringLiteral("Show my calendar"), std::string("calendar"),
                                         Color::white(), [calendar] { calendar->requestAccess(); }),
                          0, Qt::AlignLeft);
    return body;
}

QWidget* CalendarWidget::buildDenied() {
    // There is no settings pane to send the user to here; the note stays and says what is wrong.
    QWidget* body = column(6);
    vbox(body)->addStretch(1);
    vbox(body)->addWidget(wrapped(QStringLiteral("Calendar access is off for Tessaryl."), 11.5));
    return body;
}

// Read from the stack itself rather than from a stored value, so the answer cannot differ from
// what is shown.
CalendarWidget::Body CalendarWidget::body() const {
    if (m_bodies->currentWidget() == m_request) return Body::request;
    if (m_bodies->currentWidget() == m_denied) return Body::denied;
    return Body::agenda;
}

// The date is set before the access is looked at, so the header is right in all three states.
// Without access it returns before the service is asked for an agenda.
void CalendarWidget::refresh() {
    const TimePoint t = now();
    m_weekday->setText(DateTexts::weekday(t));
    m_date->setText(DateTexts::dayMonth(t));
    switch (m_calendar.access()) {
    case CalendarService::Access::unknown:
        m_bodies->setCurrentWidget(m_request);
        return;
    case CalendarService::Access::denied:
        m_bodies->setCurrentWidget(m_denied);
        return;
    case CalendarService::Access::granted:
        break;
    }
    m_bodies->setCurrentWidget(m_scroll);
    rebuildAgenda(t);
}

// Builds the complete list apart from the shown one and swaps it in at the end. If today is empty
// and Thursday has two events, the list is the "Nothing else today" note, Thursday's title and two
// rows.
void CalendarWidget::rebuildAgenda(TimePoint t) {
    QWidget* agenda = column(6);
    QVBoxLayout* list = vbox(agenda);
    list->setContentsMargins(0, 0, 0, 4);
    const auto days = m_calendar.agenda(t);
    for (const auto& day : days) {
        // Today's events stand directly under the header, which already names the day.
        if (!LocalCalendar::sameDay(day.day, t)) {
            list->addSpacing(4);
            list->addWidget(new LineText(dayTitle(day.day, t).toUpper(), Fonts::text(10, QFont::Bold),
                                         Paint::qcolor(Palette::faint())));
        }
        for (const auto& e : day.events)
            list->addWidget(new EventRow(e, t, m_context, m_openCalendar));
        // Only a day without events gets past this line. The note speaks of today, so it relies on
        // agenda() giving an empty day for today alone.
        if (!day.events.empty()) continue;
        QWidget* empty = column(1);
        vbox(empty)->addWidget(
            new LineText(QStringLiteral("Nothing else today"), Fonts::text(12, QFont::Medium), Qt::white));
        vbox(empty)->addWidget(new LineText(emptyHint(days.size(), m_prefs.calendarDays()), Fonts::text(10.5),
                                            Paint::qcolor(Palette::dim())));
        list->addWidget(empty);
    }
    // Keeps a short list at the top instead of spreading its rows over the height.
    list->addStretch(1);
    // The old list goes once the event that rebuilt it is over (a row may be what was clicked).
    if (QWidget* old = m_scroll->takeWidget()) old->deleteLater();
    m_scroll->setWidget(agenda);
    // Has to follow setWidget(), because Qt's scroll area turns the background fill on for the
    // widget it is given.
    agenda->setAutoFillBackground(false);
    m_agenda = agenda;
}

} // namespace vanto
