#include "UI/Cards/CardFactory.h"

#include "Model/Shell/AppModel.h"
#include "UI/Cards/AwakeWidget.h"
#include "UI/Cards/MirrorWidget.h"
#include "UI/Controls/Card.h"

namespace vanto {

QWidget* makeCard(HomeWidget widget, CardServices& services, NotchContext* context, NotchModel& model) {
    (void)services;
    (void)context;
    (void)model;
    // Each entry holds its place as an empty tile until its card exists.
    switch (widget) {
    case HomeWidget::media:
        return new Card;
    case HomeWidget::calendar:
        return new Card;
    case HomeWidget::tasks:
        return new Card;
    case HomeWidget::ai:
        return new Card;
    case HomeWidget::battery:
        return new Card;
    case HomeWidget::timer:
        return new Card;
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
