#include "UI/Cards/CardFactory.h"

#include "Model/Shell/AppModel.h"
#include "UI/Cards/AIWidget.h"
#include "UI/Cards/AwakeWidget.h"
#include "UI/Cards/BatteryWidget.h"
#include "UI/Cards/CalendarWidget.h"
#include "UI/Cards/MediaWidget.h"
#include "UI/Cards/MirrorWidget.h"
#include "UI/Cards/TasksWidget.h"
#include "UI/Cards/TimerWidget.h"
#include "UI/Controls/Card.h"

namespace vanto {

QWidget* CardFactory::make(HomeWidget widget, NotchContext* context, NotchModel& model) const {
    CardServices& services = m_services;
    AppModel& app = services.app;
    // Each entry holds its place as an empty tile until its card exists, and so does a card whose
    // service a hub built for other tests lacks.
    switch (widget) {
    case HomeWidget::media:
        if (!app.media || !app.volume) return new Card;
        return new MediaWidget(*app.media, *app.volume, services.image, context);
    case HomeWidget::calendar:
        if (!app.calendar) return new Card;
        return new CalendarWidget(*app.calendar, services.prefs, context, services.openCalendar);
    case HomeWidget::tasks:
        if (services.app.reminders) return new TasksWidget(*services.app.reminders, services.prefs, context);
        return new Card;
    case HomeWidget::ai:
        if (!app.ai) return new Card;
        return new AIWidget(*app.ai, services.prefs, context);
    case HomeWidget::battery:
        if (!app.battery || !app.volume) return new Card;
        return new BatteryWidget(*app.battery, *app.volume, app.moment);
    case HomeWidget::timer:
        if (!app.timer) return new Card;
        return new TimerWidget(*app.timer, model);
    case HomeWidget::awake:
        if (services.app.awake) return new AwakeWidget(*services.app.awake, services.prefs, context);
        return new Card;
    case HomeWidget::mirror:
        if (services.app.mirror)
            return new MirrorWidget(*services.app.mirror, services.prefs, services.camera);
        return new Card;
    }
    return new Card;
}

} // namespace vanto
