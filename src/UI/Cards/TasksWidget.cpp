/*
 * Builds a card with three alternative pages (asking for access, access refused, the task list)
 * and shows the one that matches the service's access state. Changes in the service or the scope
 * preference come in through subscriptions, and most of them throw all rows away and build them
 * again in batches. What must outlive a rebuild, such as fresh ticks by task id and the picked
 * date, is therefore kept in the card and not in the rows. Edits go the other way: submit and tick
 * hand them to the service, whose published lists bring the result back.
 */
#include "UI/Cards/TasksWidget.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "Core/LocalCalendar.h"
#include "Model/Services/RemindersService.h"
#include "Model/Shell/Prefs.h"
#include "UI/Cards/DuePicker.h"
#include "UI/Cards/TaskField.h"
#include "UI/Cards/TaskMenu.h"
#include "UI/Cards/TaskRow.h"
#include "UI/Controls/Fonts.h"
#include "UI/Controls/LineText.h"
#include "UI/Controls/Paint.h"
#include "UI/Controls/Palette.h"
#include "UI/Controls/PillButton.h"
#include "UI/Controls/Snapshot.h"
#include "UI/Controls/SymbolView.h"
#include "UI/Controls/VScroll.h"
#include "UI/Notch/NotchContext.h"

namespace vanto {

namespace {
using Access = RemindersService::Access;

QVBoxLayout* column(QWidget* host, int spacing) {
    auto* v = new QVBoxLayout(host);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(spacing);
    return v;
}

// Plain text format keeps QLabel from guessing that a string is markup.
QLabel* wrapped(const QString& text, double px) {
    auto* l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setFont(Fonts::text(px));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Paint::qcolor(Palette::dim()));
    l->setPalette(pal);
    return l;
}

// "Wed, Jan 7" or "Wed 7 Jan", as the locale orders day and month.
QString weekdayForm(QDate d) {
    const QLocale locale;
    const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    const bool dayFirst = shortDate.indexOf(QLatin1Char('d')) < shortDate.indexOf(QLatin1Char('M'));
    return locale.toString(d, dayFirst ? QStringLiteral("ddd d MMM") : QStringLiteral("ddd, MMM d"));
}

// Compares calendar days, not elapsed hours: at 23:00, something due at 01:00 is already
// "Tomorrow". The neighbouring days are optional, and when one can't be had its word is skipped
// and the weekday form is used. With knowsYesterday false, yesterday's date also falls through to
// the weekday form.
QString dueString(TasksWidget::TimePoint due, bool hasTime, TasksWidget::TimePoint now, bool knowsYesterday) {
    const auto f = LocalCalendar::fields(due);
    QString day;
    const auto yesterday = LocalCalendar::addDays(now, -1), tomorrow = LocalCalendar::addDays(now, 1);
    if (LocalCalendar::sameDay(due, now))
        day = QStringLiteral("Today");
    else if (knowsYesterday && yesterday && LocalCalendar::sameDay(due, *yesterday))
        day = QStringLiteral("Yesterday");
    else if (tomorrow && LocalCalendar::sameDay(due, *tomorrow))
        day = QStringLiteral("Tomorrow");
    else
        day = weekdayForm(QDate(f.year, f.month, f.day));
    if (!hasTime) return day;
    return day + QStringLiteral(", ") + QLocale().toString(QTime(f.hour, f.minute), DuePicker::timeFormat());
}

// The picked date on a yellow capsule.
class DueChip : public QAbstractButton {
public:
    explicit DueChip(QWidget* parent = nullptr) : QAbstractButton(parent) {
        setToolTip(QStringLiteral("Change the date and time"));
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // The text gets 6 px on either side and 2 px above and below. Rounding up keeps a fractional
    // text width from being cut, which matters because the fixed size policy makes this hint the
    // actual size.
    QSize sizeHint() const override {
        const QFontMetricsF fm(font10());
        return {int(std::ceil(fm.horizontalAdvance(text()) + 12)), int(std::ceil(fm.height() + 4))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        Color fill = Palette::systemYellow();
        fill.alpha = 0.85;
        Paint::fillCapsule(p, rect(), Paint::qcolor(fill));
        p.setFont(font10());
        p.setPen(Qt::black);
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    static QFont font10() { return Fonts::text(10, QFont::DemiBold); }
};

// Picks a date while none is picked, removes it while one is.
class CalendarButton : public QAbstractButton {
public:
    explicit CalendarButton(QWidget* parent = nullptr) : QAbstractButton(parent) {
        setFixedSize(15, 15);
        setFocusPolicy(Qt::TabFocus);
        // Sets the first tooltip and accessible name along with the state, so the button is never
        // without them.
        setPicked(false);
    }
    void setPicked(bool picked) {
        m_picked = picked;
        const QString help =
            picked ? QStringLiteral("Remove the date") : QStringLiteral("Pick a date and time");
        setToolTip(help);
        setAccessibleName(help);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        Paint::drawSymbol(p, m_picked ? "xmark.circle.fill" : "calendar.badge.clock", 11, rect(),
                          Paint::qcolor(m_picked ? Palette::faint() : Palette::dim()));
    }

private:
    bool m_picked = false;
};

// The field's rounded ground, brighter while it has the keyboard.
class FieldGround : public QWidget {
public:
    // Read only when painting; setTyping changes it and then asks for the repaint.
    bool focused = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        Paint::fillRounded(p, rect(), 8, Paint::white(focused ? 0.14 : 0.08));
    }
};

// Spaces and tabs, not line breaks, come off both ends.
QString trimmedDraft(const QString& s) {
    qsizetype b = 0, e = s.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (b < e && blank(s[b]))
        ++b;
    while (e > b && blank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}
} // namespace

std::optional<QString> TasksWidget::dueText(const TaskItem& task, TimePoint now) {
    if (!task.due) return std::nullopt;
    return dueString(*task.due, task.hasTime, now, true);
}

QString TasksWidget::dueLabel(TimePoint due, bool hasTime, TimePoint now) {
    return dueString(due, hasTime, now, false);
}

// With a time, a task is overdue as soon as that moment has passed; at the exact moment it is not
// yet. Without one it has the whole day: due on the 7th, it turns overdue when the 8th begins,
// since only then does the start of today lie after it.
bool TasksWidget::isOverdue(const TaskItem& task, TimePoint now) {
    if (!task.due) return false;
    return task.hasTime ? *task.due < now : *task.due < LocalCalendar::startOfDay(now);
}

TasksWidget::TasksWidget(RemindersService& reminders, Prefs& prefs, NotchContext* ctx, QWidget* parent)
    : Card(nullptr, parent), m_reminders(reminders), m_prefs(prefs), m_ctx(ctx) {
    auto* content = new QWidget;
    auto* v = column(content, 6);
    v->addWidget(buildHeader());
    m_ask = buildAsk();
    m_denied = buildDenied();
    m_granted = buildGranted();
    v->addWidget(m_ask, 1);
    v->addWidget(m_denied, 1);
    v->addWidget(m_granted, 1);
    setContent(content, true);

    // The pages have to exist before this point, as the callbacks and the two calls below write
    // straight into their widgets.
    m_subscriptions += m_reminders.access.changes([this](const auto&) { refreshAccess(); });
    m_subscriptions += m_reminders.tasks.changes([this](const auto&) { rebuildRows(); });
    m_subscriptions += m_reminders.refusals.changes([this](const auto&) { rebuildRows(); });
    m_subscriptions += m_reminders.lists.changes([this](const auto&) { rebuildRows(); });
    // A repaint is enough here: the rows ask for the time as they draw, so due texts and the
    // overdue red are worked out afresh without a rebuild.
    m_subscriptions += m_reminders.willChange.changes([this](const auto&) {
        for (TaskRow* r : m_rows)
            r->update();
    });
    m_subscriptions += m_prefs.taskScope.changes([this](const auto&) { rebuildRows(); });
    rebuildRows();
    refreshAccess();
}

TasksWidget::~TasksWidget() {
    // Subscriptions go first so that no change can call into a card that is being taken down. The
    // picker's closed callback is dropped for the same reason: it captures this card and would
    // touch m_picker and schedule a second deletion.
    m_subscriptions.clear();
    // The popover goes with the card; the application's menu count hears of it as of any popup.
    if (m_picker) m_picker->closed = nullptr;
    delete m_picker;
}

// Every due text and label on the card takes its time from here, so a context with its own clock
// moves them all together. Without a context the system clock is used.
TasksWidget::TimePoint TasksWidget::now() const {
    return m_ctx ? m_ctx->now() : std::chrono::system_clock::now();
}

QWidget* TasksWidget::buildHeader() {
    auto* header = new QWidget;
    auto* h = new QHBoxLayout(header);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(5);
    h->addWidget(new SymbolView("checklist", 11, Paint::qcolor(Palette::systemYellow())));
    h->addWidget(new LineText(QStringLiteral("Tasks"), Fonts::text(12, QFont::DemiBold), QColor(Qt::white)));
    m_count = new LineText(QString(), Fonts::text(10, QFont::Bold), Paint::qcolor(Palette::dim()));
    m_count->setMonospacedDigits(true);
    h->addWidget(m_count);
    h->addStretch(1);
    return header;
}

QWidget* TasksWidget::buildAsk() {
    auto* w = new QWidget;
    auto* v = column(w, 6);
    v->addStretch(1);
    v->addWidget(wrapped(QStringLiteral("Your reminder lists, ticked off from the notch. A sync tool such as "
                                        "vdirsyncer keeps them in step with your other devices."),
                         11));
    v->addWidget(new PillButton(QStringLiteral("Show my tasks"), std::string("checklist"), Color::white(),
                                [this] { m_reminders.requestAccess(); }),
                 0, Qt::AlignLeft);
    return w;
}

QWidget* TasksWidget::buildDenied() {
    auto* w = new QWidget;
    auto* v = column(w, 6);
    v->addStretch(1);
    // There is no privacy pane to send the user to here; the explanation stays.
    v->addWidget(wrapped(QStringLiteral("Reminders access is off for Tessaryl."), 11.5));
    return w;
}

QWidget* TasksWidget::buildGranted() {
    auto* w = new QWidget;
    auto* v = column(w, 6);
    // The list layout is the empty-state block first and a stretch last, with the rows in between.
    // addRows counts on that stretch being the last item.
    m_listContent = new QWidget;
    auto* list = column(m_listContent, 5);
    m_empty = new QWidget;
    auto* e = column(m_empty, 0);
    e->setContentsMargins(0, 2, 0, 0);
    m_emptyTitle = new LineText(QString(), Fonts::text(12, QFont::Medium), QColor(Qt::white));
    e->addWidget(m_emptyTitle);
    e->addWidget(new LineText(QStringLiteral("Type below to add one."), Fonts::text(10.5),
                              Paint::qcolor(Palette::dim())));
    list->addWidget(m_empty);
    list->addStretch(1);
    v->addWidget(new VScroll(m_listContent), 1);
    v->addWidget(buildAddField());
    return w;
}

QWidget* TasksWidget::buildAddField() {
    auto* ground = new FieldGround;
    m_addField = ground;
    auto* h = new QHBoxLayout(ground);
    h->setContentsMargins(8, 5, 8, 5);
    h->setSpacing(6);
    h->addWidget(new SymbolView("plus", 10, Paint::qcolor(Palette::dim())));
    m_field = new TaskField;
    m_field->onSubmit = [this] { submit(); };
    m_field->onEscape = [this] { escape(); };
    // Focus changes drive the typing state, but submit, escape and the picker also set it directly
    // after moving the focus.
    m_field->onFocus = [this](bool on) { setTyping(on); };
    h->addWidget(m_field, 1);
    // Stands in for the text field in snapshots, with the same placeholder text; applySnapshotLook
    // shows one and hides the other.
    m_placeholder = new LineText(m_field->placeholderText(), Fonts::text(11), Paint::qcolor(Palette::faint()));
    m_placeholder->hide();
    h->addWidget(m_placeholder, 1);
    m_chip = new DueChip;
    connect(m_chip, &QAbstractButton::clicked, this, [this] { setPicking(true); });
    h->addWidget(m_chip);
    m_calendar = new CalendarButton;
    // One button, two jobs: with a date picked it removes the date and opens nothing, otherwise it
    // opens or closes the popover. Changing a picked date goes through the chip.
    connect(m_calendar, &QAbstractButton::clicked, this, [this] {
        if (m_pickedDue) {
            m_pickedDue.reset();
            refreshChip();
        } else {
            setPicking(!picking());
        }
    });
    h->addWidget(m_calendar);
    refreshChip();
    return ground;
}

// Shows at most one of the three pages. The count appears only with access granted and at least
// one task, so an empty list shows no "0".
void TasksWidget::refreshAccess() {
    const Access a = m_reminders.access();
    m_ask->setVisible(a == Access::unknown);
    m_denied->setVisible(a == Access::denied);
    m_granted->setVisible(a == Access::granted);
    const auto n = m_reminders.tasks().size();
    m_count->setVisible(a == Access::granted && n > 0);
    m_count->setText(QString::number(n));
}

void TasksWidget::rebuildRows() {
    // Deleting a row also takes it out of its parent and layout, so only the vector is left to
    // clear.
    for (TaskRow* r : m_rows)
        delete r;
    m_rows.clear();
    const auto& tasks = m_reminders.tasks();
    // Ticks of tasks that have gone are over.
    std::erase_if(m_done, [&](const std::string& id) {
        return std::none_of(tasks.begin(), tasks.end(), [&](const TaskItem& t) { return t.id == id; });
    });
    m_empty->setVisible(tasks.empty());
    m_emptyTitle->setText(m_prefs.taskScope() == TaskScope::all ? QStringLiteral("All done")
                                                                : QStringLiteral("Nothing due today"));
    // Must come before addRows: a batch still queued for the old list carries the old number,
    // finds it no longer matches and stops, so its rows are not mixed into the new list.
    ++m_generation;
    addRows(0);
    refreshAccess();
}

void TasksWidget::addRows(std::size_t from) {
    // The rows in sight come at once; a long list gets the rest in batches on the next turns, so the
    // card shows without waiting for rows nobody sees yet.
    const auto& tasks = m_reminders.tasks();
    // With 150 tasks the calls cover 0 to 39, 40 to 99 and 100 to 149. The list is read anew in
    // each batch, and the index still fits because a change to the tasks starts a rebuild and with
    // it a new generation.
    const std::size_t batch = from == 0 ? 40 : 60;
    const std::size_t to = std::min(tasks.size(), from + batch);
    auto* list = static_cast<QVBoxLayout*>(m_listContent->layout());
    const bool still = Snapshot::isSet(this);
    m_rows.reserve(tasks.size());
    for (std::size_t i = from; i < to; ++i) {
        const TaskItem& t = tasks[i];
        auto* row = new TaskRow(
            t, [this] { return now(); }, m_listContent);
        // A task whose completion the store refused is back unticked, saying why.
        const auto why = m_reminders.refusals().find(t.id);
        const bool refused = why != m_reminders.refusals().end();
        // A rebuild within the completion delay would lose the tick if it were kept in the row
        // alone; m_done brings it back. A refusal outranks it.
        row->setTicked(isTicked(t.id) && !refused);
        if (refused) row->setRefusal(QStringLiteral("Not saved: ") + Paint::qstr(why->second));
        row->onTick = [this](const TaskItem& task) { tick(task); };
        if (!still) {
            // The handler holds the service and not the card, as the menu needs nothing of the
            // view state.
            RemindersService* service = &m_reminders;
            row->onMenu = [service](const TaskItem& task, QPoint at) { TaskMenu::show(*service, task, at); };
        }
        // After the empty lines, before the closing stretch.
        list->insertWidget(list->count() - 1, row);
        m_rows.push_back(row);
    }
    if (to >= tasks.size()) return;
    QPointer<TasksWidget> self(this);
    const std::uint64_t generation = m_generation;
    // A zero timeout runs once control is back in the event loop, so pending events get their turn
    // between batches.
    QTimer::singleShot(0, this, [self, generation, to] {
        if (self && self->m_generation == generation) self->addRows(to);
    });
}

std::vector<TaskRow*> TasksWidget::rows() const {
    return m_rows;
}

// Marks the id first, so rows not built yet, or built again during the delay, come up ticked too.
// The rows already there are updated by hand, since m_done tells nobody of its changes. The
// service gets the same 0.45 s that the id stays in m_done, here as 450 ms.
void TasksWidget::tick(const TaskItem& task) {
    m_done.insert(task.id);
    for (TaskRow* r : m_rows)
        if (r->task().id == task.id) r->setTicked(true);
    // The service keeps the completion, so it happens also when the card is gone by then.
    m_reminders.completeAfter(task, Seconds(completionDelay));
    QPointer<TasksWidget> self(this);
    const std::string id = task.id;
    QTimer::singleShot(int(completionDelay * 1000), this, [self, id] {
        if (self) self->m_done.erase(id);
    });
}

QString TasksWidget::draft() const {
    return m_field->text();
}

// A blank draft leaves everything as it is, including a picked date. Otherwise the date goes to
// the service before it is reset, and the focus returns to the field so that several tasks can be
// typed in a row.
void TasksWidget::submit() {
    const QString text = trimmedDraft(m_field->text());
    if (text.isEmpty()) return;
    m_reminders.add(text.toStdString(), m_pickedDue, m_pickedHasTime);
    m_field->clear();
    m_pickedDue.reset();
    refreshChip();
    m_field->takeFocus();
    setTyping(true);
}

// Drops the draft and the picked date together, then gives up the keyboard.
void TasksWidget::escape() {
    m_field->clear();
    m_pickedDue.reset();
    refreshChip();
    m_field->clearFocus();
    setTyping(false);
}

void TasksWidget::setTyping(bool on) {
    m_typing = on;
    // m_addField is kept as a plain QWidget because FieldGround is local to this source file;
    // buildAddField puts no other type there.
    static_cast<FieldGround*>(m_addField)->focused = on;
    m_addField->update();
}

// Has to follow every change of m_pickedDue, as the chip and the calendar button hold their own
// copies of the state. The label is worked out here and not while painting, so "Today" stays as
// written until the next call.
void TasksWidget::refreshChip() {
    m_chip->setVisible(m_pickedDue.has_value());
    if (m_pickedDue) m_chip->setText(dueLabel(*m_pickedDue, m_pickedHasTime, now()));
    m_chip->updateGeometry();
    static_cast<CalendarButton*>(m_calendar)->setPicked(m_pickedDue.has_value());
}

void TasksWidget::setPicking(bool on) {
    // Asking for the state already in place does nothing, so a second popover is never opened over
    // the first. In a snapshot opening is refused, but a popover that is already open can still be
    // closed.
    if (on == picking() || Snapshot::isSet(this)) {
        if (!on && m_picker) m_picker->close();
        return;
    }
    if (!on) {
        m_picker->close();
        return;
    }
    auto* picker = new DuePicker(m_pickedDue, m_pickedHasTime, now(), this);
    m_picker = picker;
    picker->done = [this](std::optional<TimePoint> due, bool hasTime) {
        m_pickedDue = due;
        m_pickedHasTime = hasTime;
        refreshChip();
        m_field->takeFocus();
        setTyping(true);
    };
    // The comparison keeps a late close from clearing a newer picker's pointer. The deletion is
    // deferred because this runs inside the picker's own callback, which must return before the
    // object goes.
    picker->closed = [this, picker] {
        if (m_picker == picker) m_picker = nullptr;
        picker->deleteLater();
    };
    picker->popUp(m_calendar);
}

// The guard starts out as the ordinary look, so a normal first show costs no rebuild. When the
// look does change, the rows are built again because addRows decides on their context menu by the
// same test.
void TasksWidget::applySnapshotLook() {
    const bool still = Snapshot::isSet(this);
    if (still == m_snapshotLook) return;
    m_snapshotLook = still;
    m_field->setVisible(!still);
    m_placeholder->setVisible(still);
    m_calendar->setVisible(!still);
    rebuildRows();
}

void TasksWidget::showEvent(QShowEvent* e) {
    // Checked on each show, since the constructor runs before the card can be known to belong to a
    // snapshot.
    Card::showEvent(e);
    applySnapshotLook();
}

} // namespace vanto
