/*
 * Shows a popup for picking a due date, with the date arithmetic kept in static functions that go
 * through LocalCalendar's fields. A preset, Set and Clear all end in finish(), which hands the
 * result to `done` and then closes; a click outside closes without calling `done`. Whichever way
 * it goes, hideEvent() reports `closed`, once in the object's life. Presets and the earliest
 * selectable day count from the `now` given at construction, so a picker that is kept around does
 * not move on with the clock.
 */
#include "UI/Cards/DuePicker.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTextCharFormat>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "Core/LocalCalendar.h"
#include "UI/Controls/Fonts.h"
#include "UI/Controls/Paint.h"
#include "UI/Controls/PanelMenu.h"

namespace vanto {

namespace {
using LocalCalendar::Fields;

QDate dateOf(DuePicker::TimePoint t) {
    const Fields f = LocalCalendar::fields(t);
    return QDate(f.year, f.month, f.day);
}

QTime timeOf(DuePicker::TimePoint t) {
    const Fields f = LocalCalendar::fields(t);
    return QTime(f.hour, f.minute);
}

DuePicker::TimePoint startOf(QDate d, DuePicker::TimePoint fallback) {
    Fields f;
    f.year = d.year();
    f.month = d.month();
    f.day = d.day();
    // make() can come back empty, so the caller says what to use in that case.
    return LocalCalendar::make(f).value_or(fallback);
}

// One quick preset: its symbol over its title on a faint rounded tile.
class PresetButton : public QAbstractButton {
public:
    PresetButton(QString title, std::string symbol, QWidget* parent = nullptr)
        : QAbstractButton(parent), m_symbol(std::move(symbol)) {
        setText(title);
        setAccessibleName(title);
        // 6 above, 12 for the symbol, a gap of 3, 12 for the title and 6 below: 39 in all.
        // paintEvent() places its parts by the same numbers, so change both together.
        setFixedHeight(6 + 12 + 3 + 12 + 6);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        p.fillPath(Paint::rounded(rect(), 7), Paint::white(isDown() ? 0.16 : 0.08));
        Paint::drawSymbol(p, m_symbol, 12, QRectF(0, 6, width(), 12), Qt::white);
        const QFont f = Fonts::text(9.5, QFont::Medium);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(2, 6 + 12 + 3, width() - 4, 12), Qt::AlignHCenter | Qt::AlignTop, text());
    }

private:
    std::string m_symbol;
};

} // namespace

QString DuePicker::timeFormat() {
    QString f = QLocale().timeFormat(QLocale::ShortFormat);
    // The separator goes with the seconds, so "h:mm:ss AP" becomes "h:mm AP" and "HH.mm.ss"
    // becomes "HH.mm".
    f.remove(QRegularExpression(QStringLiteral("[:.]ss")));
    return f;
}

DuePicker::TimePoint DuePicker::nextHour(TimePoint now) {
    // The hour is added to the time point before the minutes are cleared, so the date rolls over
    // by itself: 23:30 gives 00:30 and then 00:00 of the next day.
    const TimePoint later = now + std::chrono::hours(1);
    Fields f = LocalCalendar::fields(later);
    f.minute = f.second = 0;
    return LocalCalendar::make(f).value_or(later);
}

DuePicker::TimePoint DuePicker::quarterHourUp(TimePoint at) {
    Fields f = LocalCalendar::fields(at);
    // 14:07 gets 15 - 7 = 8 minutes and becomes 14:15. 10:50 gets 10 and becomes minute 60, which
    // relies on LocalCalendar::make() to carry it into the next hour. Seconds do not count towards
    // rounding up: 10:15:40 gives 10:15.
    if (f.minute % 15 != 0) f.minute += 15 - f.minute % 15;
    f.second = 0;
    return LocalCalendar::make(f).value_or(at);
}

DuePicker::TimePoint DuePicker::dayAt(TimePoint now, int dayOffset, int hour) {
    Fields f = LocalCalendar::fields(LocalCalendar::startOfDay(now));
    // The day may run past the end of the month, as 31 + 1 = 32 does; the carry is again left to
    // make(). Starting from the start of the day is what clears the minutes and seconds.
    f.day += dayOffset;
    f.hour = hour;
    return LocalCalendar::make(f).value_or(now);
}

std::optional<DuePicker::TimePoint> DuePicker::commit(TimePoint day, int hour, int minute, bool withTime) {
    // Without a time the hour and minute are ignored, so the same day gives the same value
    // whatever the time field holds.
    if (!withTime) return LocalCalendar::startOfDay(day);
    Fields f = LocalCalendar::fields(day);
    f.hour = hour;
    f.minute = minute;
    f.second = 0;
    return LocalCalendar::make(f);
}

DuePicker::DuePicker(std::optional<TimePoint> due, bool hasTime, TimePoint now, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), m_now(now), m_hadDue(due.has_value()),
      m_hasTime(hasTime) {
    // Closing only hides the popup; its owner decides when it is deleted.
    setAttribute(Qt::WA_DeleteOnClose, false);
    PanelMenu::applyDarkLook(this);
    setAutoFillBackground(false);
    setFont(Fonts::text(11));
    setFixedWidth(250);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(12, 12, 12, 12);
    v->setSpacing(10);

    auto* presets = new QHBoxLayout;
    presets->setSpacing(6);
    const std::pair<const char*, const char*> quick[] = {
        {"Later Today", "clock"}, {"Tonight", "moon"}, {"Tomorrow", "sunrise"}};
    // The position in `quick` is the index that preset() switches on, so the two must keep the
    // same order.
    for (int i = 0; i < 3; ++i) {
        auto* b = new PresetButton(QString::fromUtf8(quick[i].first), quick[i].second);
        connect(b, &QAbstractButton::clicked, this, [this, i] { preset(i); });
        presets->addWidget(b);
    }
    v->addLayout(presets);

    m_calendar = new QCalendarWidget;
    m_calendar->setFont(Fonts::text(10));
    m_calendar->setMinimumDate(dateOf(now));
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    // Weekends read like every other day.
    QTextCharFormat plain;
    plain.setForeground(Qt::white);
    m_calendar->setWeekdayTextFormat(Qt::Saturday, plain);
    m_calendar->setWeekdayTextFormat(Qt::Sunday, plain);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(false);
    m_calendar->setSelectedDate(dateOf(now));
    v->addWidget(m_calendar);

    auto* timeRow = new QHBoxLayout;
    m_switch = new QCheckBox(QStringLiteral("Time"));
    m_switch->setChecked(true);
    m_time = new QTimeEdit(timeOf(nextHour(now)));
    m_time->setDisplayFormat(timeFormat());
    timeRow->addWidget(m_switch);
    timeRow->addStretch(1);
    timeRow->addWidget(m_time);
    v->addLayout(timeRow);
    connect(m_switch, &QCheckBox::toggled, this, [this] { timeSwitched(); });

    auto* buttons = new QHBoxLayout;
    if (m_hadDue) {
        auto* clearButton = new QPushButton(QStringLiteral("Clear"));
        connect(clearButton, &QPushButton::clicked, this, [this] { clear(); });
        buttons->addWidget(clearButton);
    }
    buttons->addStretch(1);
    auto* setButton = new QPushButton(QStringLiteral("Set"));
    setButton->setDefault(true);
    setButton->setAutoDefault(true);
    connect(setButton, &QPushButton::clicked, this, [this] { set(); });
    buttons->addWidget(setButton);
    v->addLayout(buttons);

    // A picked date opens the popover on itself.
    if (due) {
        // The calendar starts at today, so a due date that has already passed is brought up to
        // today's date.
        setDay(dateOf(*due));
        setWithTime(hasTime);
        if (hasTime) setTime(timeOf(*due));
    }
    // Setting the switch to the state it already has emits no signal, so the time field's enabled
    // state is brought in line by hand once.
    timeSwitched();
}

DuePicker::~DuePicker() = default;

bool DuePicker::withTime() const {
    return m_switch->isChecked();
}
QDate DuePicker::day() const {
    return m_calendar->selectedDate();
}
QTime DuePicker::time() const {
    return m_time->time();
}
void DuePicker::setWithTime(bool on) {
    m_switch->setChecked(on);
}
void DuePicker::setDay(QDate day) {
    m_calendar->setSelectedDate(day);
}
void DuePicker::setTime(QTime time) {
    m_time->setTime(time);
}

void DuePicker::timeSwitched() {
    const bool on = withTime();
    // Switched off, the time is drawn in the faint disabled colours.
    m_time->setEnabled(on);
}

void DuePicker::preset(int index) {
    TimePoint at = m_now;
    switch (index) {
    case 0:
        // Three hours on. Opened at 14:07 this gives 17:07, which the rounding below turns into
        // 17:15; the other two presets are already on a whole hour.
        at = m_now + std::chrono::seconds(10800);
        break;
    case 1:
        at = dayAt(m_now, 0, 20);
        break;
    default:
        at = dayAt(m_now, 1, 9);
        break;
    }
    // Presets carry a time even if the switch is off, and they ignore the day chosen in the
    // calendar.
    finish(quarterHourUp(at), true);
}

void DuePicker::set() {
    const QTime t = time();
    // 9:00 stands in when the field has no valid time.
    const int hour = t.isValid() ? t.hour() : 9;
    const int minute = t.isValid() ? t.minute() : 0;
    finish(commit(startOf(day(), m_now), hour, minute, withTime()), withTime());
}

void DuePicker::clear() {
    // The flag is the one given at construction, not the switch's present state.
    finish(std::nullopt, m_hasTime);
}

void DuePicker::finish(std::optional<TimePoint> due, bool hasTime) {
    // `done` has to run before close(): closing hides the popup, which runs `closed`, and an owner
    // that cleans up there must already have the result.
    if (done) done(due, hasTime);
    close();
}

void DuePicker::popUp(QWidget* anchor) {
    // The width is needed for the centring below, so the size is settled first. For an anchor 30
    // wide and the popup's 250, x starts at 15 - 125 = -110 from the anchor's left edge.
    adjustSize();
    QPoint at = anchor->mapToGlobal(QPoint(anchor->width() / 2 - width() / 2, anchor->height()));
    if (QScreen* s = anchor->screen()) {
        const QRect area = s->availableGeometry();
        // Keeps the popup within the screen's sides. The inner max covers a screen narrower than
        // the popup, where the upper bound would fall below the lower one, which std::clamp does
        // not allow.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
    }
    move(at);
    show();
}

void DuePicker::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setPen(Paint::white(0.12));
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void DuePicker::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    if (m_closedOnce) return;
    // Set before the callback, so a `closed` handler that hides the popup again does not get
    // called a second time.
    m_closedOnce = true;
    if (closed) closed();
}

} // namespace vanto
