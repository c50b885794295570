#include "UI/Cards/CardFactory.h"

#include "Model/Shell/AppModel.h"
#include "UI/Cards/BatteryWidget.h"
#include "UI/Cards/MediaWidget.h"
#include "UI/Cards/TimerWidget.h"
#include "UI/Controls/Card.h"

namespace vanto {

QWidget* makeCard(HomeWidget widget, CardServices& services, NotchContext* context, NotchModel& model) {
    AppModel& app = services.app;
    // A hub built without a service (tests of other parts) leaves its card an empty tile.
    // Each entry holds its place as an empty tile until its card exists.
    switch (widget) {
    case HomeWidget::media:
        if (!app.media || !app.volume) return new Card;
        return new MediaWidget(*app.media, *app.volume, services.image, context);
    case HomeWidget::calendar:
        return new Card;
    case HomeWidget::tasks:
        return new Card;
    case HomeWidget::ai:
        return new Card;
    case HomeWidget::battery:
        if (!app.battery || !app.volume) return new Card;
        return new BatteryWidget(*app.battery, *app.volume, app.moment);
    case HomeWidget::timer:
        if (!app.timer) return new Card;
        return new TimerWidget(*app.timer, model);
    case HomeWidget::awake:
        return new Card;
    case HomeWidget::mirror:
        return new Card;
    }
    return new Card;
}

} // namespace vanto
