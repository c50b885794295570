#pragma once

#include <QPointer>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "Core/Published.h"
#include "Model/Services/TaskItem.h"
#include "UI/Cards/DuePicker.h"
#include "UI/Controls/Card.h"

class QAbstractButton;

namespace vanto {

class DuePicker;
class LineText;
class NotchContext;
class Prefs;
class RemindersService;
class TaskField;
class TaskRow;

// The Tasks card: the open reminders as rows to tick off, with when each is due, and a field that
// adds a task, reading a date out of its text or taking one picked in the due-date popover. Before
// access is settled it asks for it; refused, it says so. It keeps only view state; every change
// goes through the reminders service.
class TasksWidget : public Card {
    Q_OBJECT
public:
    using TimePoint = std::chrono::system_clock::time_point;
    static constexpr double completionDelay = 0.45; // seconds after a tick

    // The context gives the clock the due texts are read against.
    TasksWidget(RemindersService& reminders, Prefs& prefs, NotchContext* ctx, QWidget* parent = nullptr);
    ~TasksWidget() override;

    // "Today, 9:00 AM", "Yesterday", "Wed, Jan 7"; none without a due date.
    static std::optional<QString> dueText(const TaskItem& task, TimePoint now);
    // The due chip's label: the same, but never "Yesterday".
    static QString dueLabel(TimePoint due, bool hasTime, TimePoint now);
    static bool isOverdue(const TaskItem& task, TimePoint now);

    // The view state, for tests and the popover.
    QString draft() const;
    std::optional<TimePoint> pickedDue() const { return m_pickedDue; }
    bool pickedHasTime() const { return m_pickedHasTime; }
    bool picking() const { return m_picker != nullptr; }
    bool typing() const { return m_typing; }
    bool isTicked(const std::string& id) const { return m_done.count(id) > 0; }

    TaskField* field() const { return m_field; }
    QAbstractButton* calendarButton() const { return m_calendar; }
    QAbstractButton* dueChip() const { return m_chip; }
    DuePicker* picker() const { return m_picker; }
    std::vector<TaskRow*> rows() const;

    void submit();
    void escape();
    void tick(const TaskItem& task);
    void setPicking(bool on);

protected:
    void showEvent(QShowEvent*) override;

private:
    QWidget* buildHeader();
    QWidget* buildAsk();
    QWidget* buildDenied();
    QWidget* buildGranted();
    QWidget* buildAddField();
    void refreshAccess();
    void rebuildRows();
    void addRows(std::size_t from);
    void refreshChip();
    void setTyping(bool on);
    void applySnapshotLook();
    TimePoint now() const;

    RemindersService& m_reminders;
    Prefs& m_prefs;
    NotchContext* m_ctx;
    std::set<std::string> m_done;
    bool m_typing = false;
    std::optional<TimePoint> m_pickedDue;
    bool m_pickedHasTime = false;
    QPointer<DuePicker> m_picker;

    LineText* m_count = nullptr;
    QWidget* m_ask = nullptr;
    QWidget* m_denied = nullptr;
    QWidget* m_granted = nullptr;
    QWidget* m_listContent = nullptr;
    QWidget* m_empty = nullptr;
    LineText* m_emptyTitle = nullptr;
    QWidget* m_addField = nullptr;
    TaskField* m_field = nullptr;
    LineText* m_placeholder = nullptr;
    QAbstractButton* m_chip = nullptr;
    QAbstractButton* m_calendar = nullptr;
    std::vector<TaskRow*> m_rows;
    bool m_snapshotLook = false;
    std::uint64_t m_generation = 0;
    SubscriptionBag m_subscriptions;
};

} // namespace vanto
