#pragma once

#include <QWidget>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Core/Color.h"
#include "Model/Shell/Moment.h"

namespace vanto {

class NotchContext;

// A moment other than a level, shown below the notch: icon, title, optional subtitle and the
// buttons that act on the moment. A tap elsewhere opens the panel on Home.
class BannerView : public QWidget {
    Q_OBJECT
public:
    using TimePoint = std::chrono::system_clock::time_point;

    BannerView(const Moment& moment, double notchHeight, NotchContext* ctx, QWidget* parent = nullptr);
    void setMoment(const Moment& moment);
    const Moment& moment() const { return m_moment; }

    // Minutes as text: "45 min", "2 h", "2 h 15 min".
    static std::string duration(std::int64_t minutes);

    struct TimerFacts {
        std::string lastLabel;
        double lastDuration = 0;
    };
    static std::string title(const Moment& m, const TimerFacts& timer);
    static std::string subtitle(const Moment& m, TimePoint now, const TimerFacts& timer);

    enum class ActionKind { join, again, snooze, done };
    struct Action {
        ActionKind kind;
        std::string title;
        Color tint;
        std::string help;
        friend bool operator==(const Action&, const Action&) = default;
    };
    static std::vector<Action> actions(const Moment& m);
    // The symbol the icon draws, when the icon is a symbol.
    static std::optional<std::string> iconSymbol(const Moment& m);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void rebuild();
    void run(ActionKind kind);
    Moment m_moment;
    double m_notchHeight;
    NotchContext* m_ctx;
    QWidget* m_row = nullptr;
    // Why the last Done or Snooze could not be saved; shown in place of the subtitle.
    std::string m_failure;
};

} // namespace vanto
