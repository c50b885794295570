/*
 * Maps a HomeWidget value to a new card and passes that card the services, preferences and desktop
 * hooks its constructor takes. No parent goes along with the call, so the caller takes over the
 * returned widget.
 */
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
    // There is no default case, so a compiler that checks enum switches can point at a HomeWidget
    // value added later without a card.
    switch (widget) {
    case HomeWidget::media: return new MediaWidget(*app.media, *app.volume, services.image, context);
    case HomeWidget::calendar:
        return new CalendarWidget(*app.calendar, services.prefs, context, services.openCalendar);
    case HomeWidget::tasks: return new TasksWidget(*app.reminders, services.prefs, context);
    case HomeWidget::ai: return new AIWidget(*app.ai, services.prefs, context);
    case HomeWidget::battery: return new BatteryWidget(*app.battery, *app.volume, app.moment);
    case HomeWidget::timer: return new TimerWidget(*app.timer, model);
    case HomeWidget::awake: return new AwakeWidget(*app.awake, services.prefs, context);
    case HomeWidget::mirror: return new MirrorWidget(*app.mirror, services.prefs, services.camera);
    }
    // Reached only when no case matched; the row then still gets a plain tile instead of a null
    // pointer.
    return new Card;
}

} // namespace vanto
