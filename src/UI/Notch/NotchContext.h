#pragma once

#include <QImage>
#include <QObject>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "Core/Color.h"
#include "Model/Services/BatteryState.h"
#include "Model/Shell/PrefsEnums.h"

class QMimeData;
class QWidget;

namespace vanto {

struct CalendarEvent;
class NotchModel;
struct TaskItem;
class WindowBlit;

// What the notch views read of the services and what they ask of them: the view environment of one
// notch panel. The composition root fills it from the hub and pushes every change with update();
// the snapshot renderer and the tests fill it with fixed values.
class NotchContext : public QObject {
    Q_OBJECT
public:
    using TimePoint = std::chrono::system_clock::time_point;

    struct Media {
        QImage artwork;
        QImage appIcon;
        bool isPlaying = false;
        Color tint = Color::white();
    };
    struct Timer {
        double progress = 0;
        double remaining = 0; // seconds
        bool isRunning = false;
        std::string lastLabel;
        double lastDuration = 0; // seconds
    };
    struct Awake {
        bool lidClosedActive = false;
        std::optional<TimePoint> endDate;
    };
    struct Values {
        Media media;
        Timer timer;
        Awake awake;
        BatteryState battery;
        int shelfCount = 0;
        bool shelfEnabled = true;
        bool paused = false;
    };
    struct Actions {
        std::function<void()> dismissMoment;
        std::function<void()> openHome; // the notch manager's open on the Home tab
        std::function<void(const CalendarEvent&)> join;
        std::function<void()> timerAgain;
        // Each gives the reason when the task could not be saved; none when it was.
        std::function<std::optional<std::string>(const TaskItem&, int minutes)> snooze;
        std::function<std::optional<std::string>(const TaskItem&)> complete;
        std::function<void(std::optional<std::string> page)> showSettings;
        std::function<void()> togglePause; // unset while there is no application delegate
        std::function<bool()> isPaused;
        std::function<void()> quit;
        // Hands a drop to the shelf; true when the shelf took at least one item.
        std::function<bool(const QMimeData&)> addToShelf;
    };
    // Builds the Shelf page of the open panel; without it the page stays empty.
    std::function<QWidget*(NotchModel&)> shelfPage;
    // Builds one card of the home row with its service; without it each card is an empty tile.
    std::function<QWidget*(HomeWidget, NotchModel&)> card;
    // Where the closed notch's animated glyphs put their frames straight onto the panel; none off a
    // desktop, and they paint through the toolkit.
    WindowBlit* blit = nullptr;

    explicit NotchContext(QObject* parent = nullptr) : QObject(parent) {}

    const Values& values() const { return m_values; }
    void update(Values v) {
        m_values = std::move(v);
        emit changed();
    }
    Actions actions;
    // The clock the views read for texts that depend on the time.
    std::function<TimePoint()> clock = [] { return std::chrono::system_clock::now(); };
    TimePoint now() const { return clock(); }

    // Runs an action when it is set; views call every service through here.
    template <class F, class... A> static void run(const F& f, A&&... a) {
        if (f) f(std::forward<A>(a)...);
    }

signals:
    void changed();

private:
    Values m_values;
};

} // namespace vanto
