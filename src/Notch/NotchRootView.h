#pragma once

#include <QWidget>

#include "Support/Published.h"

namespace vanto {

class NotchModel;

// The content of a notch panel: the black shape at the top centre, as large as the model's shape.
class NotchRootView : public QWidget {
public:
    explicit NotchRootView(NotchModel& model, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NotchModel& m_model;
    SubscriptionBag m_subscriptions;
};

} // namespace vanto
